// The real app started on a data folder as a desktop may hand it over: on a disk that is full
// at start or while a picture is deleted, with a store that is missing, empty or older than the
// pictures, with a gallery list of wrong-shaped entries, with a huge settings file, and while
// another app already runs on the same pictures.
#include "smudge/canvas/AppProcess.h"
#include "smudge/canvas/model/PictureStoreFixture.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <thread>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>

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

    void writeScript(const char* name, const std::string& text) const { std::ofstream(work_ / name) << text; }

    // The data folder on a small disk of its own.
    bool mountSmallDisk() {
        db.reset();
        mounted_ = ::mount("tmpfs", storage.c_str(), "tmpfs", 0, "size=2m") == 0;
        return mounted_;
    }

    // Writes until the disk takes no more.
    void fillDisk() const {
        std::ofstream filler(storage / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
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
    fillDisk();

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

TEST_F(AppStartTest, AStoreMissingEmptyOrOlderThanItsPicturesKeepsEveryFileAndListsEveryPicture) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& db, const std::filesystem::path& older)> change;
        std::size_t named;  // the oldest pictures whose records the store still holds
    };
    const Case cases[] = {
        {"missing", [](const auto& db, const auto&) { std::filesystem::remove(db); }, 0},
        {"empty", [](const auto& db, const auto&) { std::filesystem::resize_file(db, 0); }, 0},
        {"older",
         [](const auto& db, const auto& older) {
             std::filesystem::copy_file(older, db, std::filesystem::copy_options::overwrite_existing);
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.reset();
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        open();
        std::vector<std::shared_ptr<Snapshot>> records;
        std::vector<std::shared_ptr<SnapshotSummary>> list;
        for (int i = 0; i < 5; ++i) {
            if (i == 3) {
                db.reset();
                std::filesystem::copy_file(dbFile(), work_ / "older.db",
                                           std::filesystem::copy_options::overwrite_existing);
                open();
            }
            records.push_back(picture("2026010110000" + std::to_string(i), "cuadro" + std::to_string(i)));
            list.insert(list.begin(), summaryOf(*records.back(), "BloomScreen"));
            ASSERT_TRUE(db->saveObject(Constants::SnapshotSummaryListKey, StoredValue(list)));
        }
        db.reset();
        ageFiles();
        const auto before = files();
        c.change(dbFile(), work_ / "older.db");

        std::string log;
        for (int start = 0; start < 2; ++start) {
            const int status = run("restart.txt", log);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        }
        EXPECT_EQ(log.find("Removed file"), std::string::npos) << log;
        EXPECT_EQ(files(), before);
        open();
        // Listed once each, named where a record is left, and the named ones reopen.
        std::multiset<std::string> thumbnails, names, expectedNames;
        for (const auto& summary : SnapshotSummaryList::read(*db)) {
            thumbnails.insert(summary->thumbnail);
            names.insert(summary->name);
            if (!summary->name.empty()) {
                EXPECT_TRUE(db->getObject(summary->id).record<Snapshot>());
            }
        }
        std::multiset<std::string> expectedThumbnails;
        for (std::size_t i = 0; i < records.size(); ++i) {
            expectedThumbnails.insert(records[i]->thumbnail);
            expectedNames.insert(i < c.named ? records[i]->name : "");
        }
        EXPECT_EQ(thumbnails, expectedThumbnails);
        EXPECT_EQ(names, expectedNames);
    }
}

TEST_F(AppStartTest, WrongShapedGalleryEntriesHideNoPictureWhoseRecordAndFilesAreWhole) {
    const auto gato = picture("20260101100000", "Gato");
    const auto flor = picture("20260101110000", "Flor");
    const auto sol = picture("20260101120000", "Sol");
    const std::string alias = R"({"$alias":"smudge.canvas.model.business.SnapshotSummary",)";
    // Flor's entry became a number and a text; Sol's lost its id.
    storeRaw(Constants::SnapshotSummaryListKey,
             "[" + alias + R"("id":")" + gato->id + R"(","name":"Gato","thumbnail":")" + gato->thumbnail +
                 R"(","screen":"BloomScreen"},42,"texto",)" + alias + R"("name":"Sol","thumbnail":")" +
                 sol->thumbnail + R"(","screen":"BloomScreen"}])");
    db.reset();
    ageFiles();
    writeScript("gallery.txt",
                "wait 5000\ntap id=gallery\nwait 800\nexpect-screen GalleryScreen\n"
                "expect name=Gato,class=GalleryItem\nexpect name=Flor,class=GalleryItem\n"
                "expect name=Sol,class=GalleryItem\n"
                "tap name=Sol,class=GalleryItem\nwait 400\ntap name=openButton\nwait 1500\n"
                "expect-screen BloomScreen\nexpect class=BloomFlower1,parent=BloomLayer\nquit\n");
    std::string log;
    const int status = run("gallery.txt", log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

    open();
    std::map<std::string, std::string> listed;  // name -> id
    for (const auto& summary : SnapshotSummaryList::read(*db)) {
        EXPECT_FALSE(summary->id.empty());
        listed[summary->name] = summary->id;
    }
    EXPECT_EQ(listed,
              (std::map<std::string, std::string>{{"Gato", gato->id}, {"Flor", flor->id}, {"Sol", sol->id}}));
}

TEST_F(AppStartTest, APictureIsDeletedOrRenamedOnAFullDiskAndARefusalChangesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "a small disk needs a tmpfs mount, which needs root";
    const std::string slot1 = "wait 5000\ntap id=gallery\nwait 800\ntap id=slot1\nwait 400\n";
    const std::string deleteIt = slot1 + "tap name=deleteButton\nwait 400\ntap name=okButton\nwait 600\n";
    const std::string renameIt = slot1 + "tap name=titleInput\ntype Nuevo\ntap name=okButton\nwait 600\n";
    struct Case {
        const char* what;
        std::vector<std::string> runs;  // each on a disk filled again
        bool reserveKept;               // the room the store holds back is there
        std::set<std::size_t> gone;     // the pictures deleted, oldest first
        bool renamed;                   // the one in the middle has its new name
    };
    const Case cases[] = {
        {"delete", {deleteIt}, true, {1}, false},
        // The room the first deletion used is taken back once its files are gone.
        {"delete twice, the disk filled again between", {deleteIt, deleteIt}, true, {0, 1}, false},
        {"rename", {renameIt}, true, {}, true},
        {"delete, no room held back", {deleteIt}, false, {}, false},
        {"rename, no room held back", {renameIt}, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.reset();
        if (mounted_) ::umount2(storage.c_str(), MNT_DETACH);
        ASSERT_TRUE(mountSmallDisk());
        open();
        const auto records = savedPictures(3);
        db.reset();
        if (!c.reserveKept) std::filesystem::remove(LocalObjectStorage::reserveFor(storeName, storage));
        for (const auto& steps : c.runs) {
            fillDisk();
            // Refused, the problem dialog tells so.
            writeScript("change.txt",
                        steps + (c.reserveKept ? "expect-none" : "expect") + " class=BasicAlert\nquit\n");
            std::string log;
            const int status = run("change.txt", log);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        }

        open();
        std::vector<std::string> listed, names;
        for (const auto& summary : SnapshotSummaryList::read(*db)) {
            listed.push_back(summary->id);
            names.push_back(summary->name);
        }
        std::vector<std::string> kept, keptNames;
        for (std::size_t i = records.size(); i-- > 0;) {
            const bool gone = c.gone.contains(i);
            if (!gone) {
                kept.push_back(records[i]->id);
                keptNames.push_back(records[i]->name + (c.renamed && i == 1 ? "Nuevo" : ""));
            }
            EXPECT_EQ(bool(db->getObject(records[i]->id).record<Snapshot>()), !gone) << i;
            for (const auto& file : records[i]->files())
                EXPECT_EQ(std::filesystem::exists(storage / file.folder / file.name), !gone) << file.name;
        }
        EXPECT_EQ(listed, kept);
        EXPECT_EQ(names, keptNames);
    }
}

TEST_F(AppStartTest, AHugeSettingsFileIsRefusedWithALogLineWithoutBeingRead) {
    const auto config = work_ / "config";
    const auto file = config / kestrel::Device::appId() / "smudge.conf";
    std::filesystem::create_directories(file.parent_path());
    // The setting stands first, then holes: read whole it would take 300 MB.
    std::ofstream(file) << "[sound]\nenabled=false\n";
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The most memory the app took in a run, in kilobytes.
    const auto peakOfRun = [&](std::string& log) {
        const pid_t pid = startApp(app_, work_ / "restart.txt", storage, work_ / "app.log");
        EXPECT_GT(pid, 0);
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        std::ifstream in(work_ / "app.log");
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        return usage.ru_maxrss;
    };
    std::string log;
    const long small = peakOfRun(log);
    EXPECT_EQ(log.find("ConfigFile:"), std::string::npos) << log;
    std::filesystem::resize_file(file, 300u << 20);
    const long huge = peakOfRun(log);
    saved ? setenv("XDG_CONFIG_HOME", savedHome.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");

    EXPECT_NE(log.find("ConfigFile: " + file.string() + " holds 314572800 bytes"), std::string::npos) << log;
    EXPECT_LT(huge, small + 100 * 1024) << "kilobytes at most, against " << small << " with a small file";
    // Nothing was written over it either.
    EXPECT_EQ(std::filesystem::file_size(file), 300u << 20);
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
    // The signal is only sent when kill returns: a write under way may still land until the
    // process is reported stopped.
    int stopped = 0;
    ASSERT_EQ(::waitpid(first, &stopped, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(stopped));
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
