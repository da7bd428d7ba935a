// The picture store under damage: damaged list entries, an unreadable list, a damaged or
// read-only database file, half-written and orphaned files, and names that reach outside.
#include "smudge/canvas/model/PictureStoreFixture.h"
#include "smudge/canvas/model/business/SnapshotDeletion.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <set>

namespace smudge::testing {
namespace {

using PictureStoreDamageTest = PictureStoreFixture;

TEST_F(PictureStoreDamageTest, ADamagedEntryIsLeftOutAndTheOthersStay) {
    auto a = picture("20260101100000", "a");
    auto b = picture("20260101110000", "b");
    // Ends inside the open id string, so each user of it supplies the rest of the id and closes
    // the record.
    const std::string good = R"({"$alias":"smudge.canvas.model.business.SnapshotSummary","id":")";
    const std::string entry = good + a->id + R"(","name":"a"})";
    // Brackets, commas and quotes in a name do not end the entry.
    const std::string last = good + b->id + R"(","name":"b ], \"[{\" }"})";
    struct Case {
        const char* what;
        std::string damaged;
    };
    // Each damaged entry stands between two good ones. Finding the last one shows that reading
    // picks up again at the right comma; the empty entry, for instance, leaves two commas in a
    // row.
    for (const auto& c :
         {Case{"a field of the wrong kind", good + R"(x","name":42})"},
          Case{"an unknown alias", R"({"$alias":"nobody.Knows","id":"x"})"},
          Case{"no record at all", R"("just text")"},
          Case{"a string with an escape that does not exist", good + R"(\q"})"}, Case{"an empty entry", ""},
          Case{"brackets that do not match", R"({"$alias":[}])"}}) {
        SCOPED_TRACE(c.what);
        storeRaw(Constants::SnapshotSummaryListKey, "[" + entry + "," + c.damaged + "," + last + "]");
        // A new store object, so the list is read from what was just written to the file.
        open();
        auto list = SnapshotSummaryList::read(*db);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0]->id, a->id);
        EXPECT_EQ(list[1]->id, b->id);
        EXPECT_EQ(list[1]->name, "b ], \"[{\" }");
    }
}

TEST_F(PictureStoreDamageTest, ADamagedEntryComesBackFromItsRecordOrIsKeptAsideThroughTheSaves) {
    auto a = picture("20260101100000", "a");
    auto b = picture("20260101110000", "b");
    const std::string alias = R"({"$alias":"smudge.canvas.model.business.SnapshotSummary",)";
    const std::string entryA = alias + R"("id":")" + a->id + R"(","name":"a"})";
    // The renamed name still reads; the date is of the wrong kind.
    const std::string entryB = alias + R"("id":")" + b->id + R"(","name":"b renamed","date":7})";
    // Its name is of the wrong kind and no record has the id "nobody", so there is nothing to
    // rebuild it from. It is also the only place that names kept.ba.
    const std::string noRecord = alias + R"("id":"nobody","name":5,"thumbnail":"kept.ba"})";
    write(storage / Constants::ThumbnailFolder / "kept.ba", 10);
    const std::string noEntry = R"("just text")";
    storeRaw(Constants::SnapshotSummaryListKey,
             "[" + entryA + "," + entryB + "," + noRecord + "," + noEntry + "]");
    open();
    // The gallery reads the list and stores it again, as after a rename; then once more.
    for (int save = 0; save < 2; ++save) {
        // The first save overwrites the damaged list with the two entries that could be read. The
        // second round starts from that whole list and must neither lose nor double what was kept
        // aside.
        SCOPED_TRACE(save);
        auto list = SnapshotSummaryList::read(*db);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1]->id, b->id);
        // The name comes from the entry, since the record still says "b". The thumbnail and the
        // screen are missing from the entry and are filled in from the record.
        EXPECT_EQ(list[1]->name, "b renamed");
        EXPECT_EQ(list[1]->thumbnail, b->thumbnail);
        EXPECT_EQ(list[1]->screen, "BloomScreen");
        ASSERT_TRUE(db->saveObject(Constants::SnapshotSummaryListKey, StoredValue(list)));
    }
    std::vector<std::string> kept;
    const auto aside = db->getObject(SnapshotSummaryList::UnreadableEntriesKey);
    ASSERT_TRUE(aside.list());
    // Entries are kept as their raw text, so "just text" still has its quotes. One that is not
    // text becomes an empty string here and fails the comparison.
    for (const auto& entry : *aside.list()) kept.push_back(entry.text() ? *entry.text() : "");
    EXPECT_EQ(kept, (std::vector<std::string>{noRecord, noEntry}));
    // The list reads whole again, so files no record names are swept: not the kept entry's.
    ageFiles();
    repairAtStart();
    EXPECT_TRUE(std::filesystem::exists(storage / Constants::ThumbnailFolder / "kept.ba"));
    EXPECT_TRUE(std::filesystem::exists(storage / Constants::ThumbnailFolder / a->thumbnail));
}

TEST_F(PictureStoreDamageTest, AnUnreadableListIsKeptAsideAndRebuiltFromTheRecordsNewestFirst) {
    auto older = picture("20260101100000", "flores");
    auto newer = picture("20260102100000", "gotas", true);
    // Cut off within the first id, so not even one entry can be saved from the list and everything
    // has to come from the records.
    const std::string cutShort = R"([{"$alias":"smudge.canvas.model.business.SnapshotSummary","id":")";
    storeRaw(Constants::SnapshotSummaryListKey, cutShort);
    open();

    auto list = SnapshotSummaryList::read(*db);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->id, newer->id);
    // The screen follows from the kind of record: the drawing one gives SplatterScreen, the one
    // with a BloomFlower1 shape gives BloomScreen.
    EXPECT_EQ(list[0]->screen, "SplatterScreen");
    EXPECT_EQ(list[0]->thumbnail, newer->thumbnail);
    EXPECT_EQ(list[1]->name, "flores");
    EXPECT_EQ(list[1]->screen, "BloomScreen");
    // Stored again, and the damaged text kept as it was.
    EXPECT_EQ(db->getObject(Constants::SnapshotSummaryListKey).records<SnapshotSummary>().size(), 2u);
    std::vector<std::string> aside;
    for (const auto& key : db->keys())
        if (SnapshotSummaryList::isKeptAsideKey(key)) aside.push_back(key);
    ASSERT_EQ(aside.size(), 1u);

    // Damaged again: a second copy, the first one untouched.
    storeRaw(Constants::SnapshotSummaryListKey, "{");
    SnapshotSummaryList::read(*db);
    std::size_t kept = 0;
    // Each match adds one, as the bool counts as 0 or 1.
    for (const auto& key : db->keys()) kept += SnapshotSummaryList::isKeptAsideKey(key);
    EXPECT_EQ(kept, 2u);
    // Still unreadable means that the first copy holds its damaged text and was not replaced by
    // the second.
    EXPECT_TRUE(db->getList(aside[0]).unreadable);
}

TEST_F(PictureStoreDamageTest, ADamagedDatabaseIsMovedAsideAndItsPicturesListedFromTheirFiles) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::filesystem::path& f) {
             std::ofstream(f, std::ios::binary) << std::string(9000, '\x5a');
         }},
        {"cut in half",
         [](const std::filesystem::path& f) {
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"one page overwritten",
         [](const std::filesystem::path& f) {
             // Opened for reading as well as writing, because opening for output alone would empty
             // the file.
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             // The first 4096 bytes, with the SQLite header, stay as they were, so the file still
             // begins like a proper database and the damage lies further in.
             io.seekp(4096);
             io << std::string(4096, '\x00');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(storage);
        std::filesystem::create_directories(storage);
        open();
        auto a = picture("20260101100000", "a");
        auto b = picture("20260101110000", "b");
        // Enough records to fill several pages.
        for (int i = 0; i < 40; ++i) db->saveObject("filler" + std::to_string(i), std::string(200, 'f'));
        ASSERT_TRUE(db->saveObject(
            Constants::SnapshotSummaryListKey,
            StoredValue(std::vector{summaryOf(*b, "BloomScreen"), summaryOf(*a, "BloomScreen")})));
        // The store lets go of the file before it is damaged, and the open() below meets the
        // damage as a fresh start would.
        db.reset();
        c.damage(dbFile());

        open();
        ASSERT_FALSE(db->movedAside().empty());
        EXPECT_TRUE(std::filesystem::exists(db->movedAside()));
        EXPECT_EQ(db->health(), StoreHealth::Replaced);
        repairAtStart();
        auto list = SnapshotSummaryList::read(*db);
        // The records went with the old database, so the pictures are recognised by their
        // thumbnail files. A set is used because the order is not part of this check.
        std::set<std::string> thumbnails;
        for (const auto& s : list) thumbnails.insert(s->thumbnail);
        EXPECT_EQ(thumbnails, (std::set<std::string>{a->thumbnail, b->thumbnail}));
        // Nothing of the pictures was removed, and the fresh store takes writes.
        EXPECT_EQ(files().size(), 4u);
        EXPECT_TRUE(db->saveObject("k", 1));
    }
}

TEST_F(PictureStoreDamageTest, OnlyHalfWrittenFilesAndThoseOfDeletedPicturesAreSwept) {
    auto kept = picture("20260101100000", "a");
    auto deleted = picture("20260101110000", "b");
    ASSERT_TRUE(db->saveObject(Constants::SnapshotSummaryListKey,
                               StoredValue(std::vector{summaryOf(*kept, "CollageScreen")})));
    // The deletion reached the store, but the app stopped before the files went.
    ASSERT_TRUE(db->saveObjectsAndRemove(
        {{SnapshotDeletion::DeletedFilesKey,
          StoredValue(StoredValue::List{std::string("thumbnails/") + deleted->thumbnail,
                                        std::string("contents/") + deleted->picture, "contents/../x.jpg",
                                        "elsewhere/a.jpg", 7})}},
        {deleted->id}));
    // Taken before the extra files below: two pictures with a thumbnail and a content file each,
    // so four names. The stored deletion list also holds a path that climbs out of its folder, one
    // in a foreign folder and a number, none of which may lead to a removal.
    const auto own = files();
    write(storage / Constants::ThumbnailFolder / ".x.ba.part", 5);
    write(storage / Constants::ContentFolder / "unknown.jpg", 5);
    // This is where "contents/../x.jpg" from the deletion list would lead if it were followed.
    write(storage / "x.jpg", 5);
    ageFiles();

    // Another app may be writing into the folder: nothing goes, not even the half-written file.
    repairAtStart(false);
    // The two more are the .part file and unknown.jpg; x.jpg lies outside the folders that files()
    // lists.
    EXPECT_EQ(files().size(), own.size() + 2);

    // Now the process is alone. The .part file and the two files of the deleted picture go, while
    // unknown.jpg stays because no deletion names it: 4 - 2 + 1 leaves three.
    repairAtStart();
    auto left = own;
    left.erase("thumbnails/" + deleted->thumbnail);
    left.erase("contents/" + deleted->picture);
    left.insert("contents/unknown.jpg");
    EXPECT_EQ(files(), left);
    EXPECT_TRUE(std::filesystem::exists(storage / "x.jpg"));
    // The list of files to delete is dropped once it has been worked through, so the next start
    // does not repeat it.
    EXPECT_TRUE(db->getObject(SnapshotDeletion::DeletedFilesKey).isNull());
    // The deleted picture does not come back; the kept one stays listed alone.
    expectListedWithNames({kept});
}

TEST_F(PictureStoreDamageTest, NamesThatReachOutsideTheirFolderAreNeitherReadNorDeleted) {
    // 16 bytes are exactly 2 x 2 pixels of 4 bytes, the size asked for below. A read that did
    // reach this file would succeed, so the throw must come from the name.
    write(storage / "secret.ba", 4 * 4);
    // The names climb out of the folder, replace it with an absolute path, or stand for a folder
    // and not a file.
    for (const char* name : {"../secret.ba", "/etc/passwd", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(BitmapDataUtil::getFromByteArrayFile(Constants::ThumbnailFolder, name, {0, 0, 2, 2}),
                     std::runtime_error);
        EXPECT_THROW(BitmapDataUtil::base64FileEncode(Constants::ContentFolder, name), std::runtime_error);
        // Unlike the two reads, deleting must ignore such a name without throwing, as an exception
        // here would fail the test.
        Snapshot::deleteFile(Constants::ThumbnailFolder, name);
    }
    EXPECT_TRUE(std::filesystem::exists(storage / "secret.ba"));
}

}  // namespace
}  // namespace smudge::testing
