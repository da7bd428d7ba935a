#include "smudge/views/PolicyScreen.h"

#include "display/PageView.h"
#include "host/UiThread.h"
#include "smudge/services/UploadPeer.h"
#include "smudge/services/WebHost.h"
#include "smudge/views/ViewsFixture.h"

#include <chrono>
#include <string>

namespace smudge::testing {
namespace {

class PolicyScreenTest : public ViewsFixture {};

// The big tablet shows the terms as the 1024 x 768 one does, twice as large; a phone keeps the
// page's own text size.
TEST_F(PolicyScreenTest, TheTermsTextGrowsWithABigTablet) {
    struct Case {
        DeviceSetup device;
        double textSize;
    };
    const Case cases[] = {
        {{1024, 768, 132}, 20},
        {{2048, 1536, 264}, 40},
        {{960, 640, 326}, 20},
    };
    for (const auto& c : cases) {
        start(c.device);
        // Nothing answers there: the app shows its own copy of the terms.
        kestrel::Kestrel::locator()->RegisterConstant<WebHost>(
            std::make_shared<WebHost>("http://127.0.0.1:9"));
        navigator()->push<ProbeScreen>();
        advance(1);
        navigator()->pushModal<PolicyScreen>();
        advance(1);
        auto page = current<PolicyScreen>()->pageView();
        ASSERT_TRUE(page) << c.device.width;
        EXPECT_DOUBLE_EQ(page->textPixelSize(), c.textSize) << c.device.width;
        // Below the toolbar, the whole content area.
        const display::Rect& content = kestrel::Device::contentSize();
        EXPECT_EQ(page->getBounds(stage.get()), content) << c.device.width;
    }
}

// The gate asks the adult to accept the terms, so they show even where no share server answers:
// the app's own copy, unless the web host's page comes.
TEST_F(PolicyScreenTest, TheTermsShowFromTheWebHostOrElseFromTheAppsOwnCopy) {
    UploadPeer peer;
    struct Case {
        const char* what;
        std::string host;
        const char* heading;
    };
    const Case cases[] = {
        {"no server", "http://127.0.0.1:" + std::to_string(UploadPeer::refusingPort()), "Condiciones de uso"},
        {"a server", peer.origin(), "Condiciones del servidor"},
        {"a server without the page", peer.origin() + "/missing", "Condiciones de uso"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        kestrel::Kestrel::locator()->RegisterConstant<WebHost>(std::make_shared<WebHost>(c.host));
        navigator()->push<ProbeScreen>();
        advance(1);
        navigator()->pushModal<PolicyScreen>();
        advance(1);
        ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
        advance(0.1);
        auto page = current<PolicyScreen>()->pageView();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->plainText().substr(0, std::string(c.heading).size()), c.heading);
    }
}

// The terms come in the language the app speaks: its own copy in that language, and the web host
// asked for its page in that language, then in Spanish.
TEST_F(PolicyScreenTest, TheTermsAreShownAndAskedForInTheAppsLanguage) {
    UploadPeer peer;
    struct Case {
        std::string language;
        std::string heading;
        std::string asked;
    };
    const Case cases[] = {
        {"es", "Condiciones de uso", "es"},
        {"en", "Terms of use", "en, es;q=0.5"},
        {"fr", "Conditions d’utilisation", "fr, es;q=0.5"},
        {"de", "Nutzungsbedingungen", "de, es;q=0.5"},
        {"it", "Condizioni d’uso", "it, es;q=0.5"},
        {"pt_BR", "Termos de uso", "pt-BR, es;q=0.5"},
        {"ca", "Condicions d’ús", "ca, es;q=0.5"},
    };
    const auto shownWith = [this](const std::string& host) {
        start({});
        kestrel::Kestrel::locator()->RegisterConstant<WebHost>(std::make_shared<WebHost>(host));
        navigator()->push<ProbeScreen>();
        advance(1);
        navigator()->pushModal<PolicyScreen>();
        advance(1);
        EXPECT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
        advance(0.1);
        auto page = current<PolicyScreen>()->pageView();
        return page ? page->plainText() : std::string("<no page>");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        language = c.language;
        const std::string own = shownWith("http://127.0.0.1:" + std::to_string(UploadPeer::refusingPort()));
        EXPECT_EQ(own.substr(0, c.heading.size()), c.heading);
        EXPECT_NE(shownWith(peer.origin()).find("Condiciones del servidor\n" + c.asked), std::string::npos);
    }
}

}  // namespace
}  // namespace smudge::testing
