#include "smudge/services/PictureUploadService.h"
#include "smudge/services/ShareFixture.h"
#include "smudge/services/UploadPeer.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace smudge::testing {
namespace {

// Whole shares against a real HTTP peer: only our own page, answered whole, reaches the browser.
class ShareAnswersTest : public ShareFixture {
public:
    // Long enough for every answer but the trickle's to land in real time before it.
    static constexpr std::chrono::milliseconds Deadline{3000};

    void SetUp() override {
        ShareFixture::SetUp();
        upload = std::make_shared<PictureUploadService>(peer.address("current"),
                                                        PictureUploadService::DefaultStallLimit, Deadline);
        kestrel::Kestrel::locator()->RegisterConstant<IPictureUploadService>(upload);
    }

    // A share through the peer answering as `mode` does, past the gate, once its upload is sent.
    void shareAs(const std::string& mode) {
        peer.setMode(mode);
        beginShare();
        passGate();
        ASSERT_TRUE(peer.waitForForms(++uploads));
    }

    UploadPeer peer;
    std::shared_ptr<PictureUploadService> upload;
    std::size_t uploads = 0;
};

TEST_F(ShareAnswersTest, AnythingButOurWholePageAddressIsAFailureWithARetryAndOpensNothing) {
    struct Case {
        const char* mode;
        const char* kind;  // none: the share succeeds
        const char* message;
    };
    const char* General = ShareService::GeneralMessage;
    const char* IO = IPictureUploadService::IOError;
    const std::vector<Case> cases{
        {"ok", nullptr, nullptr},
        {"reset", IO, General},
        {"close", IO, General},
        {"chunkedcut", IO, General},
        // Whole, but refused: Qt ends them alike when a close cuts them short, and our server
        // always states a length.
        {"chunked", IO, General},
        {"closeended", IO, General},
        // Asked for as it is, so its length still tells.
        {"gzip", nullptr, nullptr},
        {"huge", IO, General},
        {"hugechunked", IO, General},
        {"redirect301", IO, General},
        {"redirect302", IO, General},
        {"redirect303", IO, General},
        {"redirect307", IO, General},
        {"redirect308", IO, General},
        {"otherhost", IO, General},
        {"otherport", IO, General},
        {"userinfo", IO, General},
        {"trailing", IO, General},
        {"linebreak", nullptr, nullptr},
        // Qt would send the form again on a new connection by itself: a server that stored the
        // first would keep two copies. Only "Reintentar" sends again.
        {"dropafterbody", IPictureUploadService::NetworkError, ShareService::NetworkMessage},
        {"trickle", IPictureUploadService::NetworkError, ShareService::NetworkMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        opened.clear();
        shareAs(c.mode);
        if (std::string(c.mode) == "trickle") {
            // Bytes keep coming, so no stall ends it: the attempt lasts until its deadline.
            advance(double(Deadline.count()) / 1000 - 0.5);
            EXPECT_TRUE(panel("LoadingDialog"));
            advance(0.5);
        } else {
            ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
        }
        advance(0.3);
        // One form for each attempt.
        EXPECT_EQ(peer.forms().size(), uploads);
        EXPECT_FALSE(panel("LoadingDialog"));
        if (!c.kind) {
            EXPECT_EQ(opened, std::vector<std::string>{peer.page()});
            continue;
        }
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(text("ConfirmationAlert", "message"), c.message);
        EXPECT_EQ(text("ConfirmationAlert", "okTxt"), "Reintentar");
        ASSERT_FALSE(tracker->exceptions.empty());
        EXPECT_EQ(tracker->exceptions.back(), std::string("non-fatal: ") + c.kind);
        auto alert = panel("ConfirmationAlert");
        ASSERT_TRUE(alert);
        tap(*alert->getChildByName("cancelButton"));
        advance(0.3);
    }
    // Neither followed redirects nor anything else took the picture to the other server.
    EXPECT_TRUE(peer.elsewhere().empty());
}

// The peer answers "late" after half a second; the answer of a share given up on must have come
// and gone by then.
void waitPastALateAnswer() {
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(5)));
}

TEST_F(ShareAnswersTest, BackWhileSendingCancelsTheShareAndANewShareOpensOnlyItsOwnPage) {
    shareAs("late");
    stage->keyDown(display::Key::Back);
    advance(0.3);
    EXPECT_FALSE(panel("LoadingDialog"));
    waitPastALateAnswer();
    advance(0.3);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(panel("ConfirmationAlert"));

    shareAs("late");
    stage->keyDown(display::Key::Back);
    advance(0.3);
    shareAs("ok");
    ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
    waitPastALateAnswer();
    advance(0.3);
    EXPECT_EQ(opened, std::vector<std::string>{peer.page()});
    EXPECT_FALSE(panel("LoadingDialog"));
    EXPECT_FALSE(panel("ConfirmationAlert"));
    EXPECT_EQ(peer.forms().size(), uploads);
}

// Another upload service, to a port of this computer where nothing listens.
class NotSetUpShareTest : public ShareFixture {
public:
    void SetUp() override {
        ShareFixture::SetUp();
        const std::string address = "http://127.0.0.1:" + std::to_string(UploadPeer::refusingPort());
        kestrel::Kestrel::locator()->RegisterConstant<IPictureUploadService>(
            std::make_shared<PictureUploadService>(address + WebHost::UploadPath));
    }
};

TEST_F(NotSetUpShareTest, NothingListeningOnThisComputerSaysSharingIsNotSetUpHere) {
    beginShare();
    passGate();
    ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
    advance(0.3);
    EXPECT_EQ(text("ConfirmationAlert", "message"), ShareService::NotSetUpMessage);
    EXPECT_EQ(text("ConfirmationAlert", "okTxt"), "Reintentar");
    ASSERT_FALSE(tracker->exceptions.empty());
    EXPECT_EQ(tracker->exceptions.back(), std::string("non-fatal: ") + IPictureUploadService::NotSetUpError);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace smudge::testing
