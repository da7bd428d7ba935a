// The app saving pictures in a loop is killed at random instants; after each restart every
// listed picture is whole and no half-written file is left.
#include "motion/Random.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AppProcess.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace smudge::testing {
namespace {

// Two rounds, each with a data folder of its own, run side by side.
constexpr int KillsPerRound = 10;

class SaveKillTest : public CanvasFixture, public ::testing::WithParamInterface<int> {
protected:
    void writeScripts() {
        std::ofstream loop(storage / "loop.txt");
        loop << "wait 3500\nwait 1500\ntap class=Collage\nwait 2500\n";
        for (int i = 0; i < 200; ++i)
            loop << "tap id=faces\nwait 400\ndrag 224 210 580 380 500\nwait 200\ntap id=startNew\nwait 400\n"
                    "tap name=okButton\nsettle\nwait 400\ntap name=okButton\nwait 1500\n";
        std::ofstream(storage / "restart.txt") << "wait 100\nquit\n";
    }

    // Every listed picture has its record, a thumbnail of the gallery's size and a JPEG that
    // decodes; no half-written file is left. Returns how many are listed.
    std::size_t checkStore(const std::filesystem::path& data) {
        RecordAliases aliases;
        registerSnapshotRecordAliases(aliases);
        LocalObjectStorage store(kestrel::Device::appId(), data, aliases);
        const auto bounds = SnapshotManager::thumbnailBounds();
        const auto thumbnailSize =
            BitmapDataUtil::RawHeaderBytes + 4 * std::uintmax_t(bounds.width) * std::uintmax_t(bounds.height);
        auto list = SnapshotSummaryList::read(store);
        for (const auto& summary : list) {
            auto record = store.getObject(summary->id).record<Snapshot>();
            std::error_code ec;
            if (!record) {
                // A save killed after its files were written and before its record: the picture
                // is listed again from its thumbnail, which is whole.
                EXPECT_EQ(summary->screen, "") << summary->id;
                EXPECT_EQ(
                    std::filesystem::file_size(data / Constants::ThumbnailFolder / summary->thumbnail, ec),
                    thumbnailSize);
                continue;
            }
            EXPECT_EQ(std::filesystem::file_size(data / Constants::ThumbnailFolder / record->thumbnail, ec),
                      thumbnailSize);
            std::ifstream in(data / Constants::ContentFolder / record->picture, std::ios::binary);
            const std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_FALSE(QImage::fromData(QByteArray(jpeg.data(), qsizetype(jpeg.size())), "JPEG").isNull())
                << record->picture;
        }
        for (const auto& file : files(data)) EXPECT_FALSE(file.ends_with(".part")) << data / file;
        return list.size();
    }
};

TEST_P(SaveKillTest, AKillAtAnyInstantLeavesEveryListedPictureWhole) {
    const auto app = appBesideTests();
    if (!std::filesystem::exists(app)) GTEST_SKIP() << "the app is not built beside the tests";
    writeScripts();
    const auto data = storage / "data";
    motion::Random::seed(std::uint64_t(14 + GetParam()));
    std::size_t listed = 0;
    for (int kill = 0; kill < KillsPerRound; ++kill) {
        SCOPED_TRACE(kill);
        pid_t pid = startApp(app, storage / "loop.txt", data, storage / "loop.log");
        ASSERT_GT(pid, 0);
        waitForLine(storage / "loop.log", "show: Collage");
        std::this_thread::sleep_for(std::chrono::milliseconds(motion::Random::between(300, 2500)));
        ::kill(pid, SIGKILL);
        waitFor(pid);

        pid = startApp(app, storage / "restart.txt", data, storage / "restart.log");
        ASSERT_GT(pid, 0);
        const int status = waitFor(pid);
        std::ifstream log(storage / "restart.log");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << ":\n"
            << std::string{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
        const auto now = checkStore(data);
        EXPECT_GE(now, listed);
        listed = now;
    }
    // The kills came while pictures were being saved, not all before the first save.
    EXPECT_GT(listed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rounds, SaveKillTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace smudge::testing
