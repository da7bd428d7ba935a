#include "smudge/services/PictureUnsharing.h"

#include "kestrel/dialogs/IDialogService.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/services/ShareFixture.h"
#include "smudge/storage/StoredValue.h"

#include <chrono>
#include <string>
#include <vector>

namespace smudge::testing {
namespace {

// Taking a picture off the web where it cannot be done now: the adult is told, and every page not
// taken down stays with the picture for the next try. (The way through, against the real share
// server, is the share tours'.)
class PictureUnsharingTest : public ShareFixture {
public:
    void keepPages(const std::string& text) {
        auto record = store->getObject(picture->id).record<Snapshot>();
        ASSERT_TRUE(record);
        record->sharedPages = text;
        ASSERT_TRUE(store->saveObject(picture->id, StoredValue(record)));
    }
    std::vector<std::string> keptAddresses() {
        std::vector<std::string> addresses;
        for (const auto& page : store->getObject(picture->id).record<Snapshot>()->sharedPageList())
            addresses.push_back(page.address);
        return addresses;
    }
};

TEST_F(PictureUnsharingTest, PagesThatCannotBeTakenDownStayAndTheAdultIsTold) {
    // Nothing listens on the discard port of this machine.
    const std::string unreachable = "http://127.0.0.1:9/p/0123456789abcdef0123456789abcdef";
    struct Case {
        const char* what;
        std::string pages;
        std::vector<std::string> kept;
        const char* message;
    };
    const std::vector<Case> cases{
        {"an unreachable server",
         unreachable + " " + std::string(64, 'a') + "\n",
         {unreachable},
         PictureUnsharing::Problem},
        {"a kept page that is no web address",
         "javascript:alert(1) " + std::string(64, 'a') + "\n",
         {},
         PictureUnsharing::DoneMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        keepPages(c.pages);
        ASSERT_TRUE(PictureUnsharing::isShared(*store, *picture));
        auto unsharing = std::make_shared<PictureUnsharing>(
            kestrel::Kestrel::locator()->GetService<kestrel::IDialogService>(), store);
        unsharing->start(picture);
        advance(0.3);
        passGate();
        ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
        advance(0.3);
        EXPECT_FALSE(panel("LoadingDialog"));
        EXPECT_EQ(text("BasicAlert", "message"), c.message);
        EXPECT_EQ(keptAddresses(), c.kept);
        EXPECT_EQ(PictureUnsharing::isShared(*store, *picture), !c.kept.empty());
        tap(*panel("BasicAlert")->getChildByName("okButton"));
        advance(0.3);
    }
}

}  // namespace
}  // namespace smudge::testing
