#include "smudge/services/ShareService.h"

#include "kestrel/navigation/Navigator.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/controls/ParentalControlDialog.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/services/IPictureUploadService.h"
#include "smudge/services/ShareFixture.h"
#include "smudge/views/PolicyScreen.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

namespace smudge::testing {
namespace {

// Records each upload; the test says how it ends.
class ScriptedUpload final : public IPictureUploadService {
public:
    void uploadPicture(const std::string& text, const std::string& imageData) override {
        calls.push_back(text + "|" + imageData);
    }
    void cancel() override {
        completed_.unsubscribeAll();
        failed_.unsubscribeAll();
    }
    signals::Signal<std::string>& uploadCompleted() override { return completed_; }
    signals::Signal<std::string>& failed() override { return failed_; }
    std::optional<std::string> deleteToken() const override { return token; }

    // Clears the listeners of the signal that did not fire, so none left by this attempt can
    // answer for a later one.
    void complete(const std::string& address) {
        completed_.dispatch(address);
        failed_.unsubscribeAll();
    }
    // The retry waits for a tap and so subscribes after this clearing. An attempt begun during the
    // dispatch would lose its completed_ listener here.
    void fail(const std::string& kind) {
        failed_.dispatch(kind);
        completed_.unsubscribeAll();
    }

    std::vector<std::string> calls;
    std::optional<std::string> token;  // what the server gave with the answer

private:
    signals::Signal<std::string> completed_;
    signals::Signal<std::string> failed_;
};

class ShareServiceTest : public ShareFixture {
public:
    // The upload service must be registered before beginShare, which makes the share service that
    // is to use it. Each test therefore starts with the gate already open and the share started.
    void SetUp() override {
        ShareFixture::SetUp();
        upload = std::make_shared<ScriptedUpload>();
        kestrel::Kestrel::locator()->RegisterConstant<IPictureUploadService>(upload);
        beginShare();
    }

    std::shared_ptr<ScriptedUpload> upload;
    // The stored picture file {FF D8 FF D9} as Base64.
    const std::string imageData = "/9j/2Q==";
};

// Events as the fixture's tracker notes them: category, action and label, the label repeating the
// action.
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
    // Leaving at the gate counts as neither passed nor failed: the start stays the one event.
    EXPECT_EQ(tracker->events, std::vector<std::string>{Started});
}

// Back closes the gate as a tap outside does, and the sharing panel, which cancels the upload.
TEST_F(ShareServiceTest, TheBackKeyClosesTheGateOrCancelsTheShareAndStaysInTheGallery) {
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
    upload->complete("http://127.0.0.1:8080/p/0123456789abcdef0123456789abcdef");
    advance(0.3);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(tracker->events, (std::vector<std::string>{Started, Started, Passed}));
}

TEST_F(ShareServiceTest, AWrongAnswerEndsTheShareWithNothingSent) {
    auto gate = panel("ParentalControl");
    // The gate asks for the sum of two single digits, at most 9 + 9 = 18, so 29 is wrong whatever
    // the question.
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
    // Grows with the expected history. A retry adds neither a new start nor a new pass of the
    // gate, so three failures give Started, Passed and three times Failed before Finished.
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
        // The retry goes straight back to uploading with the same name and image, without asking
        // at the gate again.
        EXPECT_EQ(upload->calls.back(), picture->name + "|" + imageData);
    }
    // The first upload and one retry after each of the three failures.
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

// Each share the server answered with a token is kept with the picture, so that an adult can take
// every page down again; a server that gives none leaves the record as it was.
TEST_F(ShareServiceTest, EachShareKeepsItsPageAndDeleteTokenWithThePicture) {
    const std::string token(64, 'a');
    struct Share {
        std::optional<std::string> token;
        std::string address;
        std::vector<std::string> kept;  // "ADDRESS TOKEN" after it
    };
    const std::string first = "http://127.0.0.1:8080/p/0123456789abcdef0123456789abcdef";
    const std::string second = "http://127.0.0.1:8080/p/fedcba9876543210fedcba9876543210";
    const std::vector<Share> shares{
        {std::nullopt, first, {}},
        {token, first, {first + " " + token}},
        {std::string(64, 'b'), second, {first + " " + token, second + " " + std::string(64, 'b')}},
    };
    for (std::size_t i = 0; i < shares.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) beginShare();
        passGate();
        upload->token = shares[i].token;
        upload->complete(shares[i].address);
        advance(0.3);
        const auto record = store->getObject(picture->id).record<Snapshot>();
        ASSERT_TRUE(record);
        std::vector<std::string> kept;
        for (const auto& page : record->sharedPageList())
            kept.push_back(page.address + " " + page.deleteToken);
        EXPECT_EQ(kept, shares[i].kept);
    }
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
    // Leaves a half-typed answer in the gate, so that the last check can tell a gate kept from one
    // built anew.
    tap(*gate->getChildByName("btnCP_1"));
    tap(*gate->getChildByName("policyButton"));
    advance(0.1);
    // The whole dialog layer is hidden while the policy screen shows; the gate itself is not
    // closed.
    EXPECT_FALSE(dialogLayer()->visible());
    ASSERT_TRUE(current<PolicyScreen>());
    advance(1);
    EXPECT_TRUE(current<PolicyScreen>()->pageView());

    tapToolbarItem(current<PolicyScreen>(), "close");
    advance(1);
    EXPECT_FALSE(current<PolicyScreen>());
    EXPECT_TRUE(dialogLayer()->visible());
    // Compares the panel objects, not just their class: the gate that returns must be the one that
    // was left.
    ASSERT_EQ(panel("ParentalControl"), gate);
    EXPECT_EQ(gate->getChildByNameAs<display::TextField>("resultTxt")->text().back(), '1');
}

TEST_F(ShareServiceTest, APictureThatCannotBeReadIsToldOnceAndNotSentNorNamedInReports) {
    struct Case {
        const char* problem;
        std::function<void()> damage;
    };
    const std::vector<Case> cases{
        {"picture file unreadable",
         [this] { std::filesystem::remove_all(storage / Constants::ContentFolder); }},
        {"picture record missing", [this] { store->deleteObject(picture->id); }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].problem);
        if (i > 0) beginShare();
        cases[i].damage();
        std::ostringstream log;
        auto* console = std::clog.rdbuf(log.rdbuf());
        passGate();
        std::clog.rdbuf(console);

        EXPECT_TRUE(upload->calls.empty());
        EXPECT_EQ(text("BasicAlert", "message"), ProblemDialog::UnreadablePicture);
        EXPECT_EQ(text("BasicAlert", "title"), "Problema");
        EXPECT_FALSE(panel("LoadingDialog"));
        ASSERT_FALSE(tracker->exceptions.empty());
        EXPECT_EQ(tracker->exceptions.back(), std::string("non-fatal: ") + cases[i].problem);
        EXPECT_EQ(log.str(), std::string("Share not started: ") + cases[i].problem + "\n");
        tap(*panel("BasicAlert")->getChildByName("okButton"));
        advance(0.3);
    }
}

}  // namespace
}  // namespace smudge::testing
