/*
 * Checks that values and records saved under string keys survive in a database file and come back
 * with their kind and fields intact. Where durability matters, a test saves through one storage
 * inside an inner block, lets it be destroyed, then opens a second one on the same directory, so
 * the values read come from the file. Unreadable entries are planted with putRaw(), which writes
 * to the table behind the storage's back. The rule throughout is that bad stored data or an
 * unusable file reads as null, while saving a record without an alias throws.
 */
#include "smudge/storage/LocalObjectStorage.h"

#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeSpec.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/RecordFields.h"
#include "smudge/utils/StorageDirFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include <sqlite3.h>

namespace smudge {
namespace {

// Builds a fresh alias table for each storage. Records are stored with a "$alias" text naming
// their type, and this table is what ties that text to a class when they are read.
RecordAliases snapshotAliases() {
    RecordAliases aliases;
    registerSnapshotRecordAliases(aliases);
    return aliases;
}

class LocalObjectStorageTest : public testing::StorageDirFixture {
protected:
    // Each call gives a new storage on the same file, so calling it twice in a test acts as a
    // restart of the program. Destroy the first one before relying on the second to show what was
    // really written.
    std::unique_ptr<LocalObjectStorage> open() {
        return std::make_unique<LocalObjectStorage>("com.example.paint", dir_, snapshotAliases());
    }

    // Writes a value's text straight into the table, as a damaged or foreign store would hold it.
    void putRaw(const std::string& key, const std::string& text) {
        // A connection of its own, so the text reaches the table without being checked or encoded
        // by the storage. The table must exist by now: sqlite3_open() would create a missing file,
        // but the INSERT could not be prepared without the table, so callers open a
        // LocalObjectStorage first.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "com.example.paint.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // A failed ASSERT leaves only this function, not the test that called it; the test goes on
        // and reports its own failures as well.
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO store(key, value) VALUES(?1, ?2)", -1, &stmt,
                                     nullptr),
                  SQLITE_OK);
        // The key is bound rather than pasted into the SQL, so spaces or quotes in it do no harm.
        // Length -1 means up to the terminating zero, and SQLITE_TRANSIENT makes SQLite take its
        // own copy.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
};

TEST_F(LocalObjectStorageTest, AFreshStoreHasNoGalleryList) {
    auto storage = open();
    EXPECT_TRUE(storage->getObject("snapshotSummaryList").isNull());
    // Opening alone creates the file, before anything is saved.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "com.example.paint.db"));
}

TEST_F(LocalObjectStorageTest, PlainValuesComeBackAfterAReopen) {
    // The key doubles as the label of the case in failure messages, so keys must differ: a
    // repeated one would overwrite the earlier value before it is checked.
    struct Case {
        std::string key;
        StoredValue value;
        std::function<void(const StoredValue&)> check;
    };
    const Case cases[] = {
        {"text", "Mi gato ñandú",
         [](const StoredValue& v) {
             // The text is dereferenced next, so a missing one has to end the check here. ASSERT
             // returns from the lambda only, and the remaining cases still run.
             ASSERT_TRUE(v.text());
             EXPECT_EQ(*v.text(), "Mi gato ñandú");
         }},
        {"empty text", "",
         [](const StoredValue& v) {
             // Empty text must stay text and not turn into null.
             ASSERT_TRUE(v.text());
             EXPECT_EQ(*v.text(), "");
         }},
        {"float", 2.5,
         [](const StoredValue& v) {
             EXPECT_FALSE(v.integer());
             EXPECT_EQ(v.number(), 2.5);
         }},
        {"whole float", 3.0,
         [](const StoredValue& v) {
             // 3.0 must not come back as the integer 3, so the stored form has to keep whole
             // floats apart from integers.
             EXPECT_FALSE(v.integer());
             EXPECT_EQ(v.number(), 3.0);
         }},
        {"integer", std::int32_t(-2147483647 - 1),
         [](const StoredValue& v) { EXPECT_EQ(v.integer(), -2147483647 - 1); }},
        {"boolean", false, [](const StoredValue& v) { EXPECT_EQ(v.boolean(), false); }},
        {"null", nullptr, [](const StoredValue& v) { EXPECT_TRUE(v.isNull()); }},
        {"'; DROP TABLE store; --", StoredValue::List{1, "two", StoredValue::List{true}},
         [](const StoredValue& v) {
             // The key of this case is itself a piece of SQL. Had it been pasted into a statement,
             // the table and the values saved before it could be lost; here it has to work as an
             // ordinary key.
             ASSERT_TRUE(v.list());
             ASSERT_EQ(v.list()->size(), 3u);
             EXPECT_EQ((*v.list())[0].integer(), 1);
             EXPECT_EQ(*(*v.list())[1].text(), "two");
             EXPECT_EQ((*(*v.list())[2].list())[0].boolean(), true);
         }},
    };
    {
        // The block ends the first storage before the second opens, so nothing can be answered
        // from the first one's memory.
        auto storage = open();
        for (const auto& c : cases) storage->saveObject(c.key, c.value);
    }
    auto storage = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.check(storage->getObject(c.key));
    }
}

TEST_F(LocalObjectStorageTest, RecordsComeBackAsNewInstancesOfTheirTypeAfterAReopen) {
    auto shape = std::make_shared<ShapeCanvasSnapshot>();
    shape->init();
    shape->name = "Cara";
    shape->thumbnail = "t1.ba";
    shape->picture = "p1.jpg";
    // 0 differs from the default of -1, so a colour that was dropped on the way would show.
    shape->backgroundColor = 0;
    // The third shape is left at its defaults, whose scale and x are NaN. JSON has no number for
    // NaN, so this checks that such a field still comes back as NaN and not as 0.
    shape->shapes = {std::make_shared<ShapeSpec>("CollageFaces_3", 1.25, 100.5, -20),
                     std::make_shared<ShapeSpec>("BloomFlower1", 0.5, 0, 700), std::make_shared<ShapeSpec>()};

    auto drawing = std::make_shared<DrawingCanvasSnapshot>();
    drawing->init();
    // An empty name is set on purpose, while backgroundBitmapDataFile is left unset: the first
    // must return as "", the second as no value.
    drawing->name = "";
    drawing->thumbnail = "t2.ba";
    drawing->picture = "p2.jpg";
    drawing->drawingBitmapDataFile = "d2.ba";

    std::vector<std::shared_ptr<SnapshotSummary>> list = {
        std::make_shared<SnapshotSummary>(drawing->id, drawing->date, "Nuevo nombre", "t2.ba",
                                          "SplatterScreen"),
        std::make_shared<SnapshotSummary>(shape->id, shape->date, "Cara", "t1.ba", "CollageScreen")};
    {
        auto storage = open();
        storage->saveObject(shape->id, shape);
        storage->saveObject(drawing->id, drawing);
        storage->saveObject("snapshotSummaryList", list);
    }
    auto storage = open();

    auto shapeBack = storage->getObject(shape->id).record<ShapeCanvasSnapshot>();
    ASSERT_TRUE(shapeBack);
    // Compares the pointers: the record read is another object than the one saved, with equal
    // fields.
    EXPECT_NE(shapeBack, shape);
    EXPECT_EQ(shapeBack->id, shape->id);
    EXPECT_EQ(shapeBack->date, shape->date);
    EXPECT_EQ(shapeBack->name, "Cara");
    EXPECT_EQ(shapeBack->thumbnail, "t1.ba");
    EXPECT_EQ(shapeBack->picture, "p1.jpg");
    EXPECT_EQ(shapeBack->backgroundColor, 0);
    ASSERT_EQ(shapeBack->shapes.size(), 3u);
    EXPECT_EQ(shapeBack->shapes[0]->qualifiedName, "CollageFaces_3");
    EXPECT_EQ(shapeBack->shapes[0]->scale, 1.25);
    EXPECT_EQ(shapeBack->shapes[0]->x, 100.5);
    EXPECT_EQ(shapeBack->shapes[0]->y, -20);
    EXPECT_EQ(shapeBack->shapes[1]->qualifiedName, "BloomFlower1");
    EXPECT_EQ(shapeBack->shapes[1]->y, 700);
    // NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(shapeBack->shapes[2]->scale));
    EXPECT_TRUE(std::isnan(shapeBack->shapes[2]->x));

    auto drawingBack = storage->getObject(drawing->id).record<DrawingCanvasSnapshot>();
    ASSERT_TRUE(drawingBack);
    // Asking for a type the record does not have gives null, whereas asking for its base class
    // Snapshot succeeds.
    EXPECT_FALSE(storage->getObject(drawing->id).record<ShapeCanvasSnapshot>());
    EXPECT_TRUE(storage->getObject(drawing->id).record<Snapshot>());
    EXPECT_EQ(drawingBack->id, drawing->id);
    EXPECT_EQ(drawingBack->name, "");
    EXPECT_EQ(drawingBack->backgroundBitmapDataFile, std::nullopt);
    EXPECT_EQ(drawingBack->drawingBitmapDataFile, "d2.ba");

    auto listBack = storage->getObject("snapshotSummaryList").records<SnapshotSummary>();
    ASSERT_EQ(listBack.size(), 2u);
    EXPECT_EQ(listBack[0]->id, drawing->id);
    EXPECT_EQ(listBack[0]->date, drawing->date);
    EXPECT_EQ(listBack[0]->name, "Nuevo nombre");
    EXPECT_EQ(listBack[0]->thumbnail, "t2.ba");
    EXPECT_EQ(listBack[0]->screen, "SplatterScreen");
    EXPECT_EQ(listBack[1]->id, shape->id);
    EXPECT_EQ(listBack[1]->screen, "CollageScreen");
}

TEST_F(LocalObjectStorageTest, SavingAgainReplacesTheValue) {
    auto storage = open();
    storage->saveObject("k", "first");
    // The second value is of another kind, so the kind has to be replaced along with the content.
    storage->saveObject("k", 2);
    EXPECT_EQ(storage->getObject("k").integer(), 2);
}

TEST_F(LocalObjectStorageTest, ADeletedKeyIsGoneAtOnceAndAfterAReopen) {
    {
        auto storage = open();
        storage->saveObject("uncaughtError", "boom");
        storage->saveObject("other", 1);
        // True means that an entry was removed, so deleting the same key again, or one that was
        // never saved, gives false.
        EXPECT_TRUE(storage->deleteObject("uncaughtError"));
        EXPECT_FALSE(storage->deleteObject("uncaughtError"));
        EXPECT_FALSE(storage->deleteObject("never"));
        EXPECT_TRUE(storage->getObject("uncaughtError").isNull());
    }
    auto storage = open();
    EXPECT_TRUE(storage->getObject("uncaughtError").isNull());
    EXPECT_EQ(storage->getObject("other").integer(), 1);
    storage->clear();
    EXPECT_TRUE(storage->getObject("other").isNull());
}

TEST_F(LocalObjectStorageTest, AValueThatCannotBeReadBackReadsAsNullAndSparesTheOthers) {
    // The description also serves as the key, so each damaged text has its own row.
    struct Case {
        const char* what;
        std::string text;
    };
    // The colour 4294967296 is 2 to the power of 32; cut to 32 bits it would become 0 and pass for
    // a valid colour. The 200000 nested lists would exhaust the stack of a reader that calls
    // itself for each level. In the list case one bad entry makes the whole value null, although
    // its first entry is readable.
    const Case cases[] = {
        {"damaged JSON", R"({"$alias": "smudge.canvas.model.business.SnapshotSummary", "id": )"},
        {"an alias nobody registered", R"({"$alias": "smudge.model.Unknown", "id": "x"})"},
        {"an object without an alias", R"({"id": "x"})"},
        {"an unknown alias inside a list",
         R"([{"$alias": "smudge.canvas.model.business.SnapshotSummary"}, {"$alias": "nope"}])"},
        {"a field of the wrong kind",
         R"({"$alias": "smudge.canvas.model.business.ShapeCanvasSnapshot", "backgroundColor": "red"})"},
        {"a colour beyond 32 bits",
         R"({"$alias": "smudge.canvas.model.business.ShapeCanvasSnapshot", "backgroundColor": 4294967296})"},
        {"a shape list holding a summary",
         R"({"$alias": "smudge.canvas.model.business.ShapeCanvasSnapshot", "shapes": [{"$alias": "smudge.canvas.model.business.SnapshotSummary"}]})"},
        {"lists nested far deeper than any record", std::string(200000, '[') + std::string(200000, ']')},
    };
    {
        // This has to come before putRaw(), as opening the storage creates the table.
        auto storage = open();
        storage->saveObject("good", std::make_shared<SnapshotSummary>("id1"));
    }
    for (const auto& c : cases) putRaw(c.what, c.text);
    auto storage = open();
    for (const auto& c : cases) EXPECT_TRUE(storage->getObject(c.what).isNull()) << c.what;
    // The good record was stored before the damaged ones and is read after all of them, so a
    // failed read must leave the storage usable.
    auto good = storage->getObject("good").record<SnapshotSummary>();
    ASSERT_TRUE(good);
    EXPECT_EQ(good->id, "id1");
}

TEST_F(LocalObjectStorageTest, FieldsMissingFromAStoredRecordKeepTheirDefaults) {
    auto storage = open();
    // Written while the storage is already open. "extra" is a field the class does not know, and
    // it must be skipped without spoiling the record.
    putRaw("bare",
           R"({"$alias": "smudge.canvas.model.business.ShapeCanvasSnapshot", "id": "abc", "extra": 1})");
    auto record = storage->getObject("bare").record<ShapeCanvasSnapshot>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, "abc");
    EXPECT_EQ(record->backgroundColor, -1);
    EXPECT_TRUE(record->shapes.empty());
}

TEST_F(LocalObjectStorageTest, SavingARecordOfAClassWithoutAliasIsAProgrammingError) {
    // A class no alias was registered for, so a stored copy could never be matched to its type
    // again.
    struct Stray final : Record {
        void fields(RecordFields&) override {}
    };
    auto storage = open();
    EXPECT_THROW(storage->saveObject("stray", std::make_shared<Stray>()), std::logic_error);
    // The throw must come before anything is written under the key.
    EXPECT_TRUE(storage->getObject("stray").isNull());
}

TEST_F(LocalObjectStorageTest, AStoreThatCannotBeOpenedFailsEveryCallWithoutCrashing) {
    // An ordinary file stands where the storage expects a directory, so no database can be created
    // beneath it.
    writeFile(dir_ / "blocked", {1});
    LocalObjectStorage storage("app", dir_ / "blocked", snapshotAliases());
    // Saving has no result to check; the test is that it returns without throwing.
    storage.saveObject("k", 1);
    EXPECT_TRUE(storage.getObject("k").isNull());
    EXPECT_FALSE(storage.deleteObject("k"));
}

}  // namespace
}  // namespace smudge
