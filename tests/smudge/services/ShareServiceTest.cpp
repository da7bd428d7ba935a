#include "smudge/services/ShareService.h"

#include "host/Browser.h"
#include "kestrel/navigation/Navigator.h"
#include "smudge/controls/ParentalControlDialog.h"
#include "smudge/services/IPictureUploadService.h"
#include "smudge/services/WebHost.h"
#include "smudge/views/GalleryFixture.h"
#include "smudge/views/PolicyScreen.h"

namespace smudge::testing {
namespace {

// Records each upload; the test says how it ends.
class ScriptedUpload final : public IPictureUploadService {
public:
    void uploadPicture(const std::string& text, const std::string& imageData) override {
        calls.push_back(text + "|" + imageData);
    }
    signals::Signal<std::string>& uploadCompleted() override { return completed_; }
    signals::Signal<std::string>& failed() override { return failed_; }

    void complete(const std::string& address) {
        completed_.dispatch(address);
        failed_.unsubscribeAll();
    }
    void fail(const std::string& kind) {
        failed_.dispatch(kind);
        completed_.unsubscribeAll();
    }

    std::vector<std::string> calls;

private:
    signals::Signal<std::string> completed_;
    signals::Signal<std::string> failed_;
};

class ShareServiceTest : public GalleryFixture {
public:
    void SetUp() override {
        GalleryFixture::SetUp();
        upload = std::make_shared<ScriptedUpload>();
        kestrel::Kestrel::locator()
            ->RegisterConstant<IPictureUploadService>(upload)
            // Nothing listens there: the terms page stays empty.
            .RegisterConstant<WebHost>(std::make_shared<WebHost>("http://127.0.0.1:9"));
        host::Browser::setOpener([this](const std::string& url) { opened.push_back(url); });
        navigator()->push<ProbeScreen>();
        advance(0.6);
        picture = seed(1)[0];
        tracker->events.clear();
        share = std::make_shared<ShareService>();
        share->shareSnapshot(picture);
        advance(0.3);
    }
    void TearDown() override {
        host::Browser::openNothing();
        GalleryFixture::TearDown();
    }

    std::string text(const std::string& assetClass, const std::string& field) const {
        auto p = panel(assetClass);
        auto f = p ? p->getChildByNameAs<display::TextField>(field) : nullptr;
        return f ? f->text() : "<none>";
    }
    // Types the sum the gate asks for, after ticking the box.
    void passGate() {
        auto gate = panel("ParentalControl");
        ASSERT_TRUE(gate);
        tap(*gate->getChildByName("policyCheck"));
        const std::string question = gate->getChildByNameAs<display::TextField>("resultTxt")->text();
        const int sum = std::stoi(question.substr(0, 1)) + std::stoi(question.substr(2, 1));
        for (char digit : std::to_string(sum)) tap(*gate->getChildByName(std::string("btnCP_") + digit));
        advance(0.6);
    }

    std::shared_ptr<ScriptedUpload> upload;
    std::shared_ptr<ShareService> share;
    std::shared_ptr<SnapshotSummary> picture;
    std::vector<std::string> opened;
    // The stored picture file {FF D8 FF D9} as Base64.
    const std::string imageData = "/9j/2Q==";
};

const std::string Started = "Share/Share started/Share started";
const std::string Passed = "Share/Parental Control passed/Parental Control passed";
const std::string Failed = "Share/Share failed/Share failed";
const std::string Finished = "Share/Share finished/Share finished";

TEST_F(ShareServiceTest, ATapOutsideTheGateEndsTheShare) {
    ASSERT_TRUE(panel("ParentalControl"));
    tap({5, 5});
    advance(0.3);
    EXPECT_FALSE(panel("ParentalControl"));
    EXPECT_TRUE(upload->calls.empty());
    EXPECT_EQ(tracker->events, std::vector<std::string>{Started});
}

// Back closes the gate as a tap outside does, and the sharing panel without stopping the upload.
TEST_F(ShareServiceTest, TheBackKeyClosesTheGateOrTheSharingPanelAndStaysInTheGallery) {
    const auto screen = navigator()->currentScreen();
    stage->keyDown(display::Key::Back);
    advance(0.3);
    EXPECT_FALSE(panel("ParentalControl"));
    EXPECT_TRUE(upload->calls.empty());

    share->shareSnapshot(picture);
    advance(0.3);
    passGate();
    ASSERT_TRUE(panel("LoadingDialog"));
    stage->keyDown(display::Key::Back);
    advance(0.3);
    EXPECT_FALSE(panel("LoadingDialog"));
    EXPECT_EQ(navigator()->currentScreen(), screen);
    EXPECT_EQ(upload->calls.size(), 1u);
}

TEST_F(ShareServiceTest, AWrongAnswerEndsTheShareWithNothingSent) {
    auto gate = panel("ParentalControl");
    tap(*gate->getChildByName("btnCP_2"));
    tap(*gate->getChildByName("btnCP_9"));
    advance(1);
    EXPECT_FALSE(panel("ParentalControl"));
    EXPECT_TRUE(upload->calls.empty());
    EXPECT_EQ(tracker->events, std::vector<std::string>{Started});
}

TEST_F(ShareServiceTest, FailuresOfferARetryOfTheSameUploadUntilItSucceeds) {
    passGate();
    EXPECT_EQ(text("LoadingDialog", "title"), "Compartiendo cuadro...");
    ASSERT_EQ(upload->calls, std::vector<std::string>{picture->name + "|" + imageData});

    struct Attempt {
        const char* kind;
        const char* message;
    };
    const std::vector<Attempt> attempts{
        {IPictureUploadService::NetworkError, ShareService::NetworkMessage},
        {IPictureUploadService::IOError, ShareService::GeneralMessage},
        {IPictureUploadService::VerificationError, ShareService::GeneralMessage}};
    std::vector<std::string> events{Started, Passed};
    std::vector<std::string> exceptions;
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.kind);
        upload->fail(a.kind);
        advance(0.3);
        EXPECT_FALSE(panel("LoadingDialog"));
        EXPECT_EQ(text("ConfirmationAlert", "message"), a.message);
        EXPECT_EQ(text("ConfirmationAlert", "title"), "Problema");
        EXPECT_EQ(text("ConfirmationAlert", "okTxt"), "Reintentar");
        EXPECT_EQ(text("ConfirmationAlert", "cancelTxt"), "Cancelar");
        events.push_back(Failed);
        exceptions.push_back(std::string("non-fatal: ") + a.kind);
        EXPECT_EQ(tracker->events, events);
        EXPECT_EQ(tracker->exceptions, exceptions);

        tap(*panel("ConfirmationAlert")->getChildByName("okButton"));
        advance(0.3);
        EXPECT_FALSE(panel("ConfirmationAlert"));
        EXPECT_TRUE(panel("LoadingDialog"));
        EXPECT_EQ(upload->calls.back(), picture->name + "|" + imageData);
    }
    EXPECT_EQ(upload->calls.size(), 4u);
    EXPECT_TRUE(opened.empty());

    const std::string address = "http://127.0.0.1:8080/p/0123456789abcdef0123456789abcdef";
    upload->complete(address);
    advance(0.3);
    EXPECT_FALSE(panel("LoadingDialog"));
    EXPECT_EQ(opened, std::vector<std::string>{address});
    events.push_back(Finished);
    EXPECT_EQ(tracker->events, events);
}

TEST_F(ShareServiceTest, ARetryDeclinedEndsTheShare) {
    passGate();
    upload->fail(IPictureUploadService::NetworkError);
    advance(0.3);
    tap(*panel("ConfirmationAlert")->getChildByName("cancelButton"));
    advance(0.3);
    EXPECT_FALSE(panel("ConfirmationAlert"));
    EXPECT_FALSE(panel("LoadingDialog"));
    EXPECT_EQ(upload->calls.size(), 1u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(ShareServiceTest, ThePolicyScreenHidesTheGateWhichComesBackAsItWas) {
    auto gate = panel("ParentalControl");
    tap(*gate->getChildByName("btnCP_1"));
    tap(*gate->getChildByName("policyButton"));
    advance(0.1);
    EXPECT_FALSE(dialogLayer()->visible());
    ASSERT_TRUE(current<PolicyScreen>());
    advance(1);
    EXPECT_TRUE(current<PolicyScreen>()->pageView());

    tapToolbarItem(current<PolicyScreen>(), "close");
    advance(1);
    EXPECT_FALSE(current<PolicyScreen>());
    EXPECT_TRUE(dialogLayer()->visible());
    ASSERT_EQ(panel("ParentalControl"), gate);
    EXPECT_EQ(gate->getChildByNameAs<display::TextField>("resultTxt")->text().back(), '1');
}

TEST_F(ShareServiceTest, APictureWithoutItsFileIsToldOnceAndNotSent) {
    std::filesystem::remove_all(storage / Constants::ContentFolder);
    passGate();
    EXPECT_TRUE(upload->calls.empty());
    EXPECT_EQ(text("BasicAlert", "message"), ShareService::GeneralMessage);
    EXPECT_FALSE(panel("LoadingDialog"));
}

}  // namespace
}  // namespace smudge::testing
