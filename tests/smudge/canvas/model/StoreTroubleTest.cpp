// The picture store on a desktop that misbehaves: another program holding the store locked, a
// store file the user may only read, one page of the file overwritten, and the starts that
// follow a replaced store.
#include "smudge/canvas/model/PictureStoreFixture.h"
#include "smudge/ReadOnlyFile.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"

#include <cstdint>
#include <iterator>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace smudge::testing {
namespace {

// The helpers let a test photograph the storage folder before trouble starts and compare it
// afterwards: raw bytes of a file, sorted names beside the store, and one file that a sweep would
// delete. Tests close the fixture's own connection with db.reset() before they lock, damage or
// copy the store from outside.
class StoreTroubleTest : public PictureStoreFixture {
protected:
    // An orphan old enough for the sweep: it goes only when the sweep runs.
    std::filesystem::path oldOrphan() {
        const auto orphan = storage / Constants::ContentFolder / "orphan.jpg";
        write(orphan, 5);
        // The date is set back by an hour because a file written this moment is too young for the
        // sweep, and its survival would then prove nothing.
        std::filesystem::last_write_time(
            orphan, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        return orphan;
    }

    // A file that cannot be opened gives an empty string, so two missing files compare equal.
    // Tests that compare a journal also check that it was not empty.
    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Only regular files directly in the storage folder are named, so a store moved aside or a
    // vanished journal changes the result. Directory iteration has no fixed order, hence the sort.
    std::vector<std::filesystem::path> besideTheStore() const {
        std::vector<std::filesystem::path> all;
        for (const auto& entry : std::filesystem::directory_iterator(storage))
            if (entry.is_regular_file()) all.push_back(entry.path().filename());
        std::sort(all.begin(), all.end());
        return all;
    }
};

TEST_F(StoreTroubleTest, AStoreAnotherProgramHoldsLockedIsWaitedForThenLeftAlone) {
    const auto records = savedPictures(3);
    const auto orphan = oldOrphan();
    // The fixture's connection goes first, so that the only lock on the store is the one the other
    // connection takes below.
    db.reset();
    struct Case {
        const char* what;
        const char* begin;
    };
    // In SQLite an immediate transaction holds off other writers but still admits readers, while
    // an exclusive one holds off readers too. Opening the store must end the same way for both.
    for (const auto& c : {Case{"a writer in the middle of its work", "BEGIN IMMEDIATE"},
                          Case{"a writer that keeps every reader out", "BEGIN EXCLUSIVE"}}) {
        SCOPED_TRACE(c.what);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.begin, nullptr, nullptr, nullptr), SQLITE_OK);
        // The change makes SQLite put the original page into a rollback journal beside the store.
        // Without that journal the store could not be brought back to its state before the
        // transaction, so it must survive the attempt to open.
        ASSERT_EQ(sqlite3_exec(other, "INSERT INTO store VALUES('theirs', '1')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        auto journal = dbFile();
        journal += "-journal";
        const auto theirJournal = contents(journal);
        ASSERT_FALSE(theirJournal.empty());
        const auto before = besideTheStore();

        // The lock is held for the whole call, so the wait is certain to run out; 300 ms keeps the
        // test short.
        open(std::chrono::milliseconds(300));
        EXPECT_EQ(db->health(), StoreHealth::Busy);
        repairAtStart();
        // Nothing moved, their journal untouched, no file swept.
        EXPECT_EQ(besideTheStore(), before);
        EXPECT_EQ(contents(journal), theirJournal);
        EXPECT_TRUE(std::filesystem::exists(orphan));

        // Once they let go, the store serves as ever.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // The db that was opened while the store was busy is used on, with no second open() here:
        // being busy must not be a lasting state.
        expectListedWithNames(records);
        EXPECT_TRUE(db->saveObject("k", 1));
        db.reset();
    }
}

TEST_F(StoreTroubleTest, ALockLetGoWithinTheWaitOpensTheStoreWhole) {
    const auto records = savedPictures(2);
    db.reset();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock has to be released from a second thread, because open() below blocks this one while
    // it waits. Its default wait must be longer than the 300 ms for which the lock is held.
    std::thread backup([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    open();
    // The thread still uses the connection until its COMMIT returns, so it is joined before the
    // connection is closed.
    backup.join();
    sqlite3_close(other);
    EXPECT_EQ(db->health(), StoreHealth::Whole);
    expectListedWithNames(records);
}

TEST_F(StoreTroubleTest, AReadOnlyStoreShowsEveryPictureAndRefusesChangesHonestly) {
    const auto records = savedPictures(3);
    const auto orphan = oldOrphan();
    db.reset();
    const auto stored = contents(dbFile());
    {
        // The file is read-only for as long as this object lives, which is why the block ends
        // before the bytes are compared.
        ReadOnlyFile readOnly(dbFile());
        if (!readOnly.readOnly())
            GTEST_SKIP() << "no bind mount here: the store file cannot be made read-only";
        open();
        EXPECT_EQ(db->health(), StoreHealth::ReadOnly);
        EXPECT_TRUE(db->movedAside().empty());
        repairAtStart();
        EXPECT_TRUE(std::filesystem::exists(orphan));
        expectListedWithNames(records);

        // A write and a deletion must each report failure by returning false, and the list read
        // afterwards must still show all three pictures.
        EXPECT_FALSE(db->saveObject(Constants::SnapshotSummaryListKey, StoredValue(StoredValue::List{})));
        EXPECT_FALSE(db->deleteObject(records[0]->id));
        expectListedWithNames(records);
        // Closing happens while the file is still read-only, so the store is never open on a
        // writable file in this part of the test.
        db.reset();
    }
    EXPECT_EQ(contents(dbFile()), stored);
}

// A SQLite file keeps its page size in bytes 16 and 17, high byte first: 0x10 0x00 gives (16 << 8)
// | 0 = 4096. The casts stop a byte of 0x80 or more from being widened as a negative number.
std::size_t pageSizeOf(const std::string& file) {
    return (std::uint8_t(file[16]) << 8) | std::uint8_t(file[17]);
}

// The b-tree leaf pages of a store file of one kind (0x0D rows, 0x0A index entries), with the
// count of cells on each.
std::vector<std::pair<std::size_t, int>> leafPages(const std::string& file, char kind) {
    const std::size_t pageSize = pageSizeOf(file);
    std::vector<std::pair<std::size_t, int>> leaves;
    // Pages count from 1, so with a size of 4096 page 2 starts at byte 4096. Page 1 is left out
    // because the file header stands before its b-tree data, and the kind byte is not at its
    // start.
    for (std::size_t page = 2; page * pageSize <= file.size(); ++page) {
        const std::size_t at = (page - 1) * pageSize;
        // The first byte of a b-tree page tells its kind, and bytes 3 and 4 hold its cell count,
        // high byte first.
        if (file[at] == kind)
            leaves.push_back({page, (std::uint8_t(file[at + 3]) << 8) | std::uint8_t(file[at + 4])});
    }
    return leaves;
}

void overwritePage(const std::filesystem::path& file, std::size_t page, std::size_t pageSize) {
    // Opening for both reading and writing keeps the existing bytes; opening for output alone
    // would truncate the file and destroy every page.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(std::streamoff((page - 1) * pageSize));
    // 0x7F is not a kind of b-tree page, so SQLite finds the page malformed when it reads it.
    io << std::string(pageSize, '\x7f');
}

TEST_F(StoreTroubleTest, AStoreWithOnePageOverwrittenKeepsWhatTheOtherPagesHold) {
    // Thirty records are enough to spread over several leaf pages, so that losing one page leaves
    // others to read back.
    const auto records = savedPictures(30);
    db.reset();
    const auto bytes = contents(dbFile());
    const std::size_t pageSize = pageSizeOf(bytes);
    // A page of records, not the one that holds the list.
    std::size_t victim = 0;
    int lost = 0;
    for (const auto& [page, rows] : leafPages(bytes, 0x0D)) {
        const auto text = bytes.substr((page - 1) * pageSize, pageSize);
        if (text.find(Constants::SnapshotSummaryListKey) == std::string::npos) {
            victim = page;
            lost = rows;
            break;
        }
    }
    ASSERT_GT(victim, 0u);
    // The page must hold fewer than half of the thirty records, or the test would show little
    // about what is kept.
    ASSERT_LT(lost, 15);
    overwritePage(dbFile(), victim, pageSize);

    open();
    ASSERT_EQ(db->health(), StoreHealth::Replaced);
    EXPECT_TRUE(std::filesystem::exists(db->movedAside()));
    repairAtStart();
    // Every picture keeps its name; those whose record was on the page cannot be reopened.
    auto list = SnapshotSummaryList::read(*db);
    ASSERT_EQ(list.size(), records.size());
    int reopen = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The list runs newest first, so entry 0 is compared with the last record saved,
        // records[29].
        EXPECT_EQ(list[i]->name, records[records.size() - 1 - i]->name);
        reopen += bool(db->getObject(list[i]->id).record<Snapshot>());
    }
    // Each row on the lost page is one record, so if it held 8 rows, 30 - 8 = 22 pictures reopen.
    EXPECT_EQ(reopen, int(records.size()) - lost);
    // Sixty files for thirty pictures: the files of the pictures whose records were lost are kept
    // as well.
    EXPECT_EQ(files().size(), 2 * records.size());
}

TEST_F(StoreTroubleTest, ADamagedStoreThatAnotherProcessWritesToIsLeftWithItsJournal) {
    savedPictures(30);
    db.reset();
    const auto bytes = contents(dbFile());
    const auto leaves = leafPages(bytes, 0x0D);
    ASSERT_FALSE(leaves.empty());
    overwritePage(dbFile(), leaves.front().first, pageSizeOf(bytes));

    // The other process changes the header page, which is whole, and holds its transaction open.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // POSIX file locks belong to a process, so a separate process gives the store a lock that is
    // truly someone else's.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // This local connection hides the fixture's db, which is already closed when the process
        // forks.
        sqlite3* db = nullptr;
        const bool holding =
            sqlite3_open(dbFile().c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr) == SQLITE_OK;
        char byte = holding ? 'y' : 'n';
        // The child reports on one pipe and then blocks on the other with its transaction open. It
        // leaves through _exit, which skips the destructors and exit handlers it inherited from
        // the test.
        if (::write(ready[1], &byte, 1) != 1 || ::read(release[0], &byte, 1) != 1) ::_exit(2);
        ::_exit(0);
    }
    char answer = 0;
    // Waiting for the answer ensures that the child has finished its change before its journal is
    // read.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    auto journal = dbFile();
    journal += "-journal";
    const auto theirJournal = contents(journal);
    const auto before = besideTheStore();

    open(std::chrono::milliseconds(300));
    EXPECT_EQ(db->health(), StoreHealth::Busy);
    EXPECT_TRUE(db->movedAside().empty());
    EXPECT_EQ(besideTheStore(), before);
    EXPECT_EQ(contents(journal), theirJournal);
    db.reset();

    // The checks since the answer are EXPECTs, so a failure still reaches this line. An early
    // return would leave the child blocked, as it holds a write end of this pipe itself and would
    // never see it close.
    const char go = 'g';
    EXPECT_EQ(::write(release[1], &go, 1), 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(answer, 'y');
    EXPECT_FALSE(theirJournal.empty());
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST_F(StoreTroubleTest, AFileNoRecordNamesStaysThroughTheRunThatReplacedTheStoreAndEveryRunAfter) {
    const auto records = savedPictures(2);
    const auto orphan = oldOrphan();
    db.reset();
    // Only the index of keys is lost: every record reads back into the fresh store.
    const auto bytes = contents(dbFile());
    // These are the leaves of the key index. The rows live on pages of the other kind and stay
    // whole.
    const auto index = leafPages(bytes, 0x0A);
    ASSERT_FALSE(index.empty());
    overwritePage(dbFile(), index.front().first, pageSizeOf(bytes));

    std::vector<bool> orphanAfter;
    // The first run meets the damaged store and the next two open what it left. The orphan is old
    // enough to be swept, but after a replacement a file without a record may belong to a picture
    // whose record was lost, so no run may delete it.
    for (int run = 0; run < 3; ++run) {
        open();
        repairAtStart();
        orphanAfter.push_back(std::filesystem::exists(orphan));
        // The listed pictures' files always stay.
        for (const auto& record : records)
            for (const auto& file : record->files())
                EXPECT_TRUE(std::filesystem::exists(storage / file.folder / file.name)) << run;
    }
    EXPECT_EQ(orphanAfter, (std::vector<bool>{true, true, true}));
    expectListedWithNames(records);
}

}  // namespace
}  // namespace smudge::testing
