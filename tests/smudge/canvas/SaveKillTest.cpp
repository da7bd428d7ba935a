// The app saving pictures in a loop is killed at random instants; after each restart every
// listed picture is whole and no half-written file is left.
#include "motion/Random.h"
#include "smudge/Constants.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/services/LocalObjectStorage.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace smudge::testing {
namespace {

constexpr int Kills = 20;

// The app beside this test program, started on a 1024 x 768 tablet like the fixture's.
pid_t startApp(const std::filesystem::path& app, const std::filesystem::path& script,
               const std::filesystem::path& data, const std::filesystem::path& log) {
    std::vector<std::string> args = {app.string(), "--headless", "--screen", "1024x768",
                                     "--dpi",      "132",        "--script", script.string(),
                                     "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class SaveKillTest : public CanvasFixture {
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
            EXPECT_TRUE(record) << summary->id;
            if (!record) continue;
            std::error_code ec;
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

TEST_F(SaveKillTest, AKillAtAnyInstantLeavesEveryListedPictureWhole) {
    const auto app = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "smudge";
    if (!std::filesystem::exists(app)) GTEST_SKIP() << "the app is not built beside the tests";
    writeScripts();
    const auto data = storage / "data";
    motion::Random::seed(14);
    std::size_t listed = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE(kill);
        pid_t pid = startApp(app, storage / "loop.txt", data, storage / "loop.log");
        ASSERT_GT(pid, 0);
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

}  // namespace
}  // namespace smudge::testing
