#pragma once

#include "host/Browser.h"
#include "smudge/services/ShareService.h"
#include "smudge/services/WebHost.h"
#include "smudge/views/GalleryFixture.h"
#include "smudge/views/PolicyScreen.h"
#include "smudge/views/ScreenRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace smudge::testing {

// The gallery's state when the adult shares its one picture: a screen below, the picture saved,
// the browser watched. A test registers the upload service, then begins a share.
class ShareFixture : public GalleryFixture {
public:
    void SetUp() override {
        GalleryFixture::SetUp();
        // Nothing listens there: the terms page stays empty.
        kestrel::Kestrel::locator()->RegisterConstant<WebHost>(
            std::make_shared<WebHost>("http://127.0.0.1:9"));
        host::Browser::setOpener([this](const std::string& url) { opened.push_back(url); });
        PolicyScreen::registerScreen();
        navigator()->push<ProbeScreen>();
        advance(0.6);
        picture = seed(1)[0];
        tracker->events.clear();
    }
    void TearDown() override {
        host::Browser::openNothing();
        ScreenRegistry::remove(ScreenRegistry::PolicyScreen);
        GalleryFixture::TearDown();
    }

    // A share service made now, with the upload service registered now, and its gate open.
    void beginShare() {
        share = std::make_shared<ShareService>();
        share->shareSnapshot(picture);
        advance(0.3);
    }

    std::string text(const std::string& assetClass, const std::string& field) const {
        auto p = panel(assetClass);
        auto f = p ? p->getChildByNameAs<display::TextField>(field) : nullptr;
        return f ? f->text() : "<none>";
    }
    // Types the sum the gate asks for, after ticking the box where the gate asks for the terms.
    void passGate() {
        auto gate = panel("ParentalControl");
        if (gate) tap(*gate->getChildByName("policyCheck"));
        if (!gate) gate = panel("ParentalControlSum");
        ASSERT_TRUE(gate);
        const std::string question = gate->getChildByNameAs<display::TextField>("resultTxt")->text();
        const int sum = std::stoi(question.substr(0, 1)) + std::stoi(question.substr(2, 1));
        for (char digit : std::to_string(sum)) tap(*gate->getChildByName(std::string("btnCP_") + digit));
        advance(0.6);
    }

    std::shared_ptr<ShareService> share;
    std::shared_ptr<SnapshotSummary> picture;
    std::vector<std::string> opened;  // what the browser was sent to
};

}  // namespace smudge::testing
