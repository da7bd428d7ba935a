// The real app started on a data folder as a desktop may hand it over: on a disk that is full
// at start, and while another app already runs on the same pictures.
#include "smudge/canvas/AppProcess.h"
#include "smudge/canvas/model/PictureStoreFixture.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"

#include <csignal>
#include <iterator>
#include <map>
#include <thread>

#include <sys/file.h>
#include <sys/mount.h>

namespace smudge::testing {
namespace {

class AppStartTest : public PictureStoreFixture {
protected:
    void SetUp() override {
        PictureStoreFixture::SetUp();
        app_ = appBesideTests();
        if (!std::filesystem::exists(app_)) GTEST_SKIP() << "the app is not built beside the tests";
        // Scripts and logs live apart from the data folder, which may be full.
        work_ = storage.parent_path() / (storage.filename().string() + "-work");
        std::filesystem::create_directories(work_);
        std::ofstream(work_ / "restart.txt") << "wait 100\nquit\n";
        storeName = kestrel::Device::appId();
        open();
    }
    void TearDown() override {
        db.reset();
        if (mounted_) ::umount2(storage.c_str(), MNT_DETACH);
        std::filesystem::remove_all(work_);
        PictureStoreFixture::TearDown();
    }

    // The app run to the end of `script`; its wait status, its error stream in `log`.
    int run(const char* script, std::string& log) {
        const pid_t pid = startApp(app_, work_ / script, storage, work_ / "app.log");
        EXPECT_GT(pid, 0);
        const int status = pid > 0 ? waitFor(pid) : -1;
        std::ifstream in(work_ / "app.log");
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status;
    }

    // The data folder on a small disk of its own.
    bool mountSmallDisk() {
        db.reset();
        mounted_ = ::mount("tmpfs", storage.c_str(), "tmpfs", 0, "size=2m") == 0;
        return mounted_;
    }

    // Every file under the data folder with its size and time of its last change.
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> folderState() const {
        std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> state;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storage))
            state[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                            entry.last_write_time()};
        return state;
    }

    std::filesystem::path app_;
    std::filesystem::path work_;
    bool mounted_ = false;
};

TEST_F(AppStartTest, ADiskFullAtStartLosesNoPictureNorItsName) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small disk needs a tmpfs mount, which needs root";
    ASSERT_TRUE(mountSmallDisk());
    open();
    const auto records = savedPictures(5);
    db.reset();
    {
        std::ofstream filler(storage / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }

    std::string log;
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "freed");
        if (!full) std::filesystem::remove(storage / "filler");
        const int status = run("restart.txt", log);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        EXPECT_EQ(log.find("moved aside"), std::string::npos) << log;
        EXPECT_EQ(log.find("Removed file"), std::string::npos) << log;
    }
    open();
    expectListedWithNames(records);
    for (const auto& record : records)
        for (const auto& file : record->files())
            EXPECT_TRUE(std::filesystem::exists(storage / file.folder / file.name));
}

TEST_F(AppStartTest, ASecondAppOnTheSameFolderTouchesNothingAndTheFolderIsFreeOnceTheFirstEnds) {
    savedPictures(2);
    db.reset();
    std::ofstream loop(work_ / "loop.txt");
    loop << "wait 3500\nwait 1500\ntap class=Collage\nwait 2500\n";
    for (int i = 0; i < 50; ++i)
        loop << "tap id=faces\nwait 400\ndrag 224 210 580 380 500\nwait 200\ntap id=startNew\nwait 400\n"
                "tap name=okButton\nsettle\nwait 400\ntap name=okButton\nwait 1500\n";
    loop.close();

    const pid_t first = startApp(app_, work_ / "loop.txt", storage, work_ / "first.log");
    ASSERT_GT(first, 0);
    // Stopped as soon as it holds the folder, so that nothing of it changes while the second runs.
    const auto lockFile = storage / "instance.lock";
    bool held = false;
    for (int i = 0; i < 1000 && !held; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
    }
    ASSERT_TRUE(held);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(first, SIGSTOP);
    const auto before = folderState();

    std::string log;
    const int second = run("restart.txt", log);
    EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 3) << log;
    EXPECT_NE(log.find("another Smudge is running"), std::string::npos) << log;
    EXPECT_EQ(folderState(), before);

    // The kernel lets the lock go with the process, however it ends.
    ::kill(first, SIGKILL);
    waitFor(first);
    const int third = run("restart.txt", log);
    EXPECT_TRUE(WIFEXITED(third) && WEXITSTATUS(third) == 0) << log;
}

}  // namespace
}  // namespace smudge::testing
