#pragma once

#include "smudge/Constants.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotStoreRepair.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/utils/UuidUtil.h"

#include <sqlite3.h>

#include <chrono>
#include <fstream>

namespace smudge::testing {

// A picture store of records, list and files in the fixture's storage folder, written as a device
// may leave it.
class PictureStoreFixture : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        registerSnapshotRecordAliases(aliases);
        open();
    }
    void TearDown() override {
        db.reset();
        CanvasFixture::TearDown();
    }

    void open(std::chrono::milliseconds busyTimeout = LocalObjectStorage::DefaultBusyTimeout) {
        db.reset();
        db = std::make_shared<LocalObjectStorage>(storeName, storage, aliases, busyTimeout);
    }
    // What start-up does once the store is open, in a process that holds the data folder alone.
    void repairAtStart(bool soleInstance = true) {
        SnapshotStoreRepair::atStart(*db, {.health = db->health(), .soleInstance = soleInstance});
    }
    // Files older than the youngest a start-up sweep may remove.
    void ageFiles() {
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& file : files()) std::filesystem::last_write_time(storage / file, old);
    }
    std::filesystem::path dbFile() const { return LocalObjectStorage::fileFor(storeName, storage); }

    // Writes the raw text of a key, as a damaged device may leave it.
    void storeRaw(const std::string& key, const std::string& text) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dbFile().c_str(), &raw), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO store(key, value) VALUES(?1, ?2)", -1, &stmt,
                           nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
    }

    // A saved picture with its files: a shape record, or a drawing one when `drawing` says so.
    std::shared_ptr<Snapshot> picture(const std::string& date, const std::string& name,
                                      bool drawing = false) {
        std::shared_ptr<Snapshot> record;
        if (drawing) {
            auto d = std::make_shared<DrawingCanvasSnapshot>();
            d->drawingBitmapDataFile = UuidUtil::create() + ".ba";
            record = d;
        } else {
            auto s = std::make_shared<ShapeCanvasSnapshot>();
            s->shapes.push_back(std::make_shared<ShapeSpec>("BloomFlower1", 1, 2, 3));
            record = s;
        }
        record->init();
        record->date = date;
        record->name = name;
        record->thumbnail = UuidUtil::create() + ".ba";
        record->picture = UuidUtil::create() + ".jpg";
        const auto bounds = SnapshotManager::thumbnailBounds();
        for (const auto& file : record->files())
            write(storage / file.folder / file.name,
                  file.folder == Constants::ThumbnailFolder
                      ? 4 * std::size_t(bounds.width) * std::size_t(bounds.height)
                      : 10);
        EXPECT_TRUE(db->saveObject(record->id, StoredValue(record)));
        return record;
    }
    // Pictures saved and listed newest first, with their files older than a sweep spares.
    std::vector<std::shared_ptr<Snapshot>> savedPictures(int count) {
        std::vector<std::shared_ptr<Snapshot>> records;
        std::vector<std::shared_ptr<SnapshotSummary>> list;
        for (int i = 0; i < count; ++i) {
            records.push_back(
                picture("202601011000" + std::to_string(10 + i), "cuadro " + std::to_string(i)));
            list.insert(list.begin(), summaryOf(*records.back(), "CollageScreen"));
        }
        EXPECT_TRUE(db->saveObject(Constants::SnapshotSummaryListKey, StoredValue(list)));
        ageFiles();
        return records;
    }

    // Every picture is listed with its name and reopens from its record.
    void expectListedWithNames(const std::vector<std::shared_ptr<Snapshot>>& records) {
        auto list = SnapshotSummaryList::read(*db);
        ASSERT_EQ(list.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& record = records[records.size() - 1 - i];
            EXPECT_EQ(list[i]->id, record->id);
            EXPECT_EQ(list[i]->name, record->name);
            EXPECT_TRUE(db->getObject(record->id).record<Snapshot>()) << record->id;
        }
    }

    static std::shared_ptr<SnapshotSummary> summaryOf(const Snapshot& r, const std::string& screen) {
        return std::make_shared<SnapshotSummary>(r.id, r.date, r.name, r.thumbnail, screen);
    }
    static void write(const std::filesystem::path& file, std::size_t size) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << std::string(size, 'x');
    }

    std::string storeName = "test";
    RecordAliases aliases;
    std::shared_ptr<LocalObjectStorage> db;
};

}  // namespace smudge::testing
