/*
 * Checks how a picture gets from the canvas into the gallery list, using a real store and real
 * files. A test changes the background to make the canvas dirty, saves through PictureSaver and
 * lets settle() work off the queued writes until the callback gives the outcome. It then compares
 * the gallery, the files on the disk, the reported events and the count of sounds played. The rule
 * is all or nothing: a picture is listed only with its files in place, and a failed save leaves
 * earlier pictures and the dirty state as they were.
 */
#include "smudge/views/artists/PictureSaver.h"

#include "smudge/Constants.h"
#include "smudge/canvas/model/CanvasState.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <cctype>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace smudge::testing {
namespace {

class PictureSaverTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        useRealStore();
        // Registered first, so that the sound stays one we can count.
        kestrel::SoundManager::Instance().addSound(
            host::Sound::fromSamples(std::vector<float>(4410, 0.f), 1, 44100), "saveCanvas");
        makeCanvas();
        saver.emplace("CollageScreen", tracker);
        state = canvas->state();
        // Records each dirty change the state announces, so a test can also prove that a save
        // announced none.
        state->changed.subscribe([this](bool dirty) { changes.push_back(dirty); });
    }

    void TearDown() override {
        // Queued writes are finished while the canvas and the store still exist; the base class
        // goes last, after what was built on it.
        settle();
        canvas->dispose();
        store.reset();
        CanvasFixture::TearDown();
    }

    // Saves and waits for the outcome; nullopt when none came.
    std::optional<WriteOutcome::Kind> save(const std::string& name) {
        // The callback writes into this local, so settle() has to run before the return.
        std::optional<WriteOutcome::Kind> outcome;
        saver->save(*canvas, name, [&outcome](const WriteOutcome& ended) { outcome = ended.kind; });
        settle();
        return outcome;
    }

    std::vector<std::shared_ptr<SnapshotSummary>> gallery() {
        return store->getObject(Constants::SnapshotSummaryListKey).records<SnapshotSummary>();
    }

    std::optional<PictureSaver> saver;
    // Borrowed from the canvas, so not to be used once TearDown() has disposed of it.
    CanvasState* state = nullptr;
    std::vector<bool> changes;
};

// recovered() puts a part on the canvas without making it dirty. The save still ends as Written,
// so the outcome alone does not tell a caller whether anything was stored.
TEST_F(PictureSaverTest, ACleanPictureIsNotSavedAndNothingIsReported) {
    recovered("CollageFaces_1", 10, 10);
    const auto before = plays();
    EXPECT_EQ(save("nada"), WriteOutcome::Kind::Written);
    EXPECT_TRUE(gallery().empty());
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(tracker->events.empty());
    EXPECT_EQ(plays(), before);
}

TEST_F(PictureSaverTest, ADirtyPictureIsSavedReportedAndStaysDirty) {
    background->setBackgroundColor(0x123456);
    tracker->events.clear();
    const auto before = plays();

    EXPECT_EQ(save("Mi cara"), WriteOutcome::Kind::Written);
    EXPECT_EQ(gallery().size(), 1u);
    EXPECT_EQ(tracker->events, (std::vector<std::string>{"Canvas/Save canvas/Save canvas"}));
    EXPECT_TRUE(tracker->exceptions.empty());
    EXPECT_EQ(plays(), before + 1);
    EXPECT_TRUE(state->dirty());
    // The one entry comes from the colour change: saving switches the dirty state neither off nor
    // on again.
    EXPECT_EQ(changes, (std::vector<bool>{true}));

    // The history is untouched: stepping back still undoes the change.
    EXPECT_EQ(save("Mi cara otra vez"), WriteOutcome::Kind::Written);
    EXPECT_EQ(gallery().size(), 2u);
    state->stepBack();
    EXPECT_FALSE(state->dirty());
    EXPECT_EQ(background->currentBackgroundColor(), -1);
}

TEST_F(PictureSaverTest, ThePictureIsListedOnlyOnceAllItsFilesAreOnTheDisk) {
    background->setBackgroundColor(0x123456);
    std::vector<std::string> seenWhenDone;
    // An ASSERT in a lambda leaves only the lambda, so an early exit, or a callback that never
    // comes, shows up at the end as fewer than two names.
    saver->save(*canvas, "Mi cara", [&](const WriteOutcome&) {
        auto list = gallery();
        ASSERT_EQ(list.size(), 1u);
        auto record = store->getObject(list[0]->id).record<Snapshot>();
        ASSERT_TRUE(record);
        for (const auto& file : record->files())
            if (std::filesystem::exists(storage / file.folder / file.name)) seenWhenDone.push_back(file.name);
    });
    // Queued, not yet written: nothing is in the store.
    EXPECT_TRUE(gallery().empty());
    settle();
    EXPECT_EQ(seenWhenDone.size(), 2u);
}

// Ways a save meets a broken device. Each first saves one picture that must survive, then breaks
// something, saves again and mends it.
struct Damage {
    const char* what;
    std::function<void(PictureSaverTest&)> breakIt;
    std::function<void(PictureSaverTest&)> mend;
    // False where mending cannot bring the database back; the gallery is then not read again.
    bool storeReadableAfter;
    WriteOutcome::Kind told;
};

// Test listings name a case by this, never by its bytes, which hold addresses that change each run.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class SaveUnderDamageTest : public PictureSaverTest, public ::testing::WithParamInterface<Damage> {};

// As root, permissions do not stop a write: the file is also made immutable.
bool setImmutable(const std::filesystem::path& file, bool on) {
    // Opening for reading is enough for the flag calls. The flags are read first so that only the
    // immutable bit changes and the file's other attributes stay.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The order matters for root: an immutable file refuses a change of its permissions, so the flag
// is set after them and cleared before them. GTEST_SKIP leaves only this function, so the calling
// test has to ask IsSkipped() itself.
void makeReadOnly(const std::filesystem::path& file, bool readOnly) {
    using std::filesystem::perms;
    if (::geteuid() == 0 && !readOnly) setImmutable(file, false);
    std::filesystem::permissions(file, readOnly ? perms::owner_read : perms::owner_read | perms::owner_write);
    if (::geteuid() == 0 && readOnly && !setImmutable(file, true))
        GTEST_SKIP() << "this file system cannot make a file read-only for root";
}

// Shared by the two functions of the full disk case, which capture nothing: one stores the limit
// here, the other puts it back.
rlimit previousFileSize{};

const Damage damages[] = {
    {"a read-only database", [](PictureSaverTest& t) { makeReadOnly(t.store->file(), true); },
     [](PictureSaverTest& t) { makeReadOnly(t.store->file(), false); }, true, WriteOutcome::Kind::IoError},
    {"a database overwritten with random bytes",
     [](PictureSaverTest& t) {
         auto file = t.store->file();
         // As many bytes as the file holds, from a fixed seed, so that each run writes the same
         // noise; 12345 gives 220 as the first byte.
         std::vector<std::uint8_t> noise(std::filesystem::file_size(file));
         std::uint32_t x = 12345;
         for (auto& b : noise) b = std::uint8_t((x = x * 1103515245 + 12345) >> 16);
         // Opened for reading too, the file is overwritten in place instead of being emptied
         // first.
         std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out)
             .write(reinterpret_cast<const char*>(noise.data()), std::streamsize(noise.size()));
     },
     [](PictureSaverTest&) {}, false, WriteOutcome::Kind::IoError},
    // No file may grow past 64 KB: the thumbnail, 194 x 145 pixels of 4 bytes, does not fit.
    {"a full disk",
     [](PictureSaverTest&) {
         ::signal(SIGXFSZ, SIG_IGN);
         ::getrlimit(RLIMIT_FSIZE, &previousFileSize);
         // A write past the limit raises SIGXFSZ, which would end the process; ignored, it leaves
         // the write to fail with an error. Only the soft limit is lowered, to 65536 bytes against
         // the thumbnail's 112520, so that mending may raise it again without special rights.
         rlimit small = previousFileSize;
         small.rlim_cur = 64 * 1024;
         ::setrlimit(RLIMIT_FSIZE, &small);
     },
     [](PictureSaverTest&) {
         ::setrlimit(RLIMIT_FSIZE, &previousFileSize);
         ::signal(SIGXFSZ, SIG_DFL);
     },
     true, WriteOutcome::Kind::DiskFull},
};

TEST_P(SaveUnderDamageTest, NothingIsListedNoFileIsLeftAndTheChildIsTold) {
    const Damage& damage = GetParam();
    background->setBackgroundColor(0x123456);
    ASSERT_EQ(save("el primero"), WriteOutcome::Kind::Written);
    const auto firstFiles = files();
    const auto firstList = gallery();
    ASSERT_EQ(firstList.size(), 1u);
    tracker->events.clear();
    const auto before = plays();

    damage.breakIt(*this);
    if (IsSkipped()) return;
    const auto outcome = save("el segundo");
    // Mended before anything is checked, so that a failed check cannot leave the limit or an
    // immutable file to later tests.
    damage.mend(*this);

    EXPECT_EQ(outcome, damage.told);
    EXPECT_EQ(files(), firstFiles);
    EXPECT_TRUE(state->dirty());
    EXPECT_TRUE(tracker->events.empty());
    EXPECT_EQ(plays(), before);
    ASSERT_EQ(tracker->exceptions.size(), 1u);
    // rfind() from position 0 asks whether the text starts this way; the reason that follows is
    // left open.
    EXPECT_EQ(tracker->exceptions[0].rfind("non-fatal: Picture not saved: ", 0), 0u)
        << tracker->exceptions[0];
    if (damage.storeReadableAfter) {
        auto list = gallery();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->id, firstList[0]->id);
        // Once mended, saving works again.
        EXPECT_EQ(save("el segundo otra vez"), WriteOutcome::Kind::Written);
        EXPECT_EQ(gallery().size(), 2u);
    }
}

// Test names may hold only letters and digits here, so the rest is dropped: "a full disk" becomes
// "afulldisk".
INSTANTIATE_TEST_SUITE_P(Damages, SaveUnderDamageTest, ::testing::ValuesIn(damages), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

TEST_F(PictureSaverTest, AWriterStoppedBeforeTheFilesLandedListsNothing) {
    background->setBackgroundColor(0x123456);
    std::optional<WriteOutcome::Kind> outcome;
    saver->save(*canvas, "a medias", [&outcome](const WriteOutcome& ended) { outcome = ended.kind; });
    // The app ends here: the writer is dropped with the files still queued.
    kestrel::Kestrel::locator()->RegisterSingleton<FileStreamAsyncWritterQueue>();
    settle();
    // No outcome at all, not even a failure. The list entry comes after the files, so it is
    // missing too.
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(gallery().empty());
}

}  // namespace
}  // namespace smudge::testing
