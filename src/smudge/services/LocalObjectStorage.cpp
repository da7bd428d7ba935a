#include "smudge/services/LocalObjectStorage.h"

#include "kestrel/utils/Log.h"
#include "smudge/services/StoredValueJson.h"

#include <exception>
#include <system_error>

#include <sqlite3.h>

namespace smudge {
namespace {

// One prepared statement, finalized when it goes out of scope. Every outside text (keys, values)
// reaches SQLite as a bound parameter, never as part of the SQL.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool bind(int index, const std::string& text) {
        ok_ = ok_ &&
              sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return ok_;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code (also when preparing or binding failed).
    int step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::string columnText(int index) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt_, index))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

}  // namespace

LocalObjectStorage::LocalObjectStorage(const std::string& name, const std::filesystem::path& directory,
                                       RecordAliases aliases)
    : file_(directory / (name + ".db")), aliases_(std::move(aliases)) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        logFailure("cannot open the store");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    if (sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        logFailure("cannot create the table");
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

LocalObjectStorage::~LocalObjectStorage() { sqlite3_close(db_); }

StoredValue LocalObjectStorage::getObject(const std::string& key) {
    Statement select(db_, "SELECT value FROM store WHERE key = ?1");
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

void LocalObjectStorage::saveObject(const std::string& key, const StoredValue& value) {
    std::string text = StoredValueJson::write(value, aliases_);
    Statement upsert(
        db_, "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    upsert.bind(1, key);
    upsert.bind(2, text);
    if (upsert.step() != SQLITE_DONE) logFailure("cannot save " + key);
}

bool LocalObjectStorage::deleteObject(const std::string& key) {
    Statement remove(db_, "DELETE FROM store WHERE key = ?1");
    remove.bind(1, key);
    if (remove.step() != SQLITE_DONE) {
        logFailure("cannot delete " + key);
        return false;
    }
    return sqlite3_changes(db_) > 0;
}

void LocalObjectStorage::clear() {
    Statement removeAll(db_, "DELETE FROM store");
    if (removeAll.step() != SQLITE_DONE) logFailure("cannot clear the store");
}

void LocalObjectStorage::logFailure(const std::string& what) const {
    std::string reason = db_ ? sqlite3_errmsg(db_) : "the store is not open";
    kestrel::Log::line("LocalObjectStorage: " + what + " in " + file_.string() + ": " + reason);
}

}  // namespace smudge
