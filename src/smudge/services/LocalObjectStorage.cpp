#include "smudge/services/LocalObjectStorage.h"

#include "kestrel/utils/Log.h"
#include "smudge/services/StoredValueJson.h"

#include <exception>

#include <sqlite3.h>

namespace smudge {
LocalObjectStorage::LocalObjectStorage(const std::string& name, const std::filesystem::path& directory,
                                       RecordAliases aliases)
    : aliases_(std::move(aliases)),
      db_(fileFor(name, directory),
          "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, value TEXT NOT NULL)") {
    if (!db_.isOpen()) logFailure("cannot open the store");
}

LocalObjectStorage::~LocalObjectStorage() = default;

StoredValue LocalObjectStorage::getObject(const std::string& key) {
    SqliteDatabase::Statement select(db_, "SELECT value FROM store WHERE key = ?1");
    select.bind(1, key);
    int rc = select.step();
    if (rc == SQLITE_DONE) return nullptr;
    if (rc != SQLITE_ROW) {
        logFailure("cannot read " + key);
        return nullptr;
    }
    try {
        return StoredValueJson::read(select.columnText(0), aliases_);
    } catch (const std::exception& e) {
        kestrel::Log::line("LocalObjectStorage: unreadable value under " + key + ": " + e.what());
        return nullptr;
    }
}

bool LocalObjectStorage::saveObject(const std::string& key, const StoredValue& value) {
    return saveObjects({{key, value}});
}

bool LocalObjectStorage::saveObjects(const std::vector<std::pair<std::string, StoredValue>>& entries) {
    // Written out first: a record without an alias fails before anything changes.
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const auto& entry : entries) texts.push_back(StoredValueJson::write(entry.second, aliases_));

    if (!db_.exec("BEGIN IMMEDIATE")) {
        logFailure("cannot begin saving");
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SqliteDatabase::Statement upsert(
            db_, "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
        upsert.bind(1, entries[i].first);
        upsert.bind(2, texts[i]);
        if (upsert.step() != SQLITE_DONE) {
            logFailure("cannot save " + entries[i].first);
            db_.exec("ROLLBACK");
            return false;
        }
    }
    if (!db_.exec("COMMIT")) {
        logFailure("cannot commit");
        db_.exec("ROLLBACK");
        return false;
    }
    return true;
}

bool LocalObjectStorage::deleteObject(const std::string& key) {
    SqliteDatabase::Statement remove(db_, "DELETE FROM store WHERE key = ?1");
    remove.bind(1, key);
    if (remove.step() != SQLITE_DONE) {
        logFailure("cannot delete " + key);
        return false;
    }
    return db_.changes() > 0;
}

void LocalObjectStorage::clear() {
    SqliteDatabase::Statement removeAll(db_, "DELETE FROM store");
    if (removeAll.step() != SQLITE_DONE) logFailure("cannot clear the store");
}

void LocalObjectStorage::logFailure(const std::string& what) const {
    kestrel::Log::line("LocalObjectStorage: " + what + " in " + db_.file().string() + ": " +
                       db_.errorMessage());
}

}  // namespace smudge
