/*
 * Wraps one SQLite connection and its prepared statements so that SQLite failures come back as
 * codes or false. The constructor opens the file, sets the wait and runs the schema; when a step
 * fails the handle ends up null, which the later calls test for. A Statement carries one flag from
 * preparing through binding to stepping, so checking the step alone is enough.
 */
#include "smudge/storage/SqliteDatabase.h"

#include <system_error>

#include <sqlite3.h>

namespace smudge {
SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, const char* schema, int busyTimeoutMs,
                               bool create)
    : file_(file) {
    std::error_code ec;
    if (create && file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // The wait is set before the schema runs, so that the schema too waits for a lock.
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK ||
        sqlite3_busy_timeout(db_, busyTimeoutMs) != SQLITE_OK ||
        (schema && sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK)) {
        // Message and code are taken before closing, because they belong to the connection. A
        // failed open can still leave a handle that must be closed.
        openError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        openErrorCode_ = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

std::string SqliteDatabase::errorMessage() const {
    return db_ ? sqlite3_errmsg(db_) : "not open: " + openError_;
}
// The low byte is the primary code: 778 (SQLITE_IOERR_WRITE) gives 10 (SQLITE_IOERR).
int SqliteDatabase::errorCode() const { return db_ ? sqlite3_errcode(db_) & 0xff : openErrorCode_; }
void SqliteDatabase::setBusyTimeout(int busyTimeoutMs) const {
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs);
}
bool SqliteDatabase::isReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }
std::int64_t SqliteDatabase::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int SqliteDatabase::changes() const { return db_ ? sqlite3_changes(db_) : 0; }
bool SqliteDatabase::exec(const char* sql) const {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteDatabase::Statement::Statement(const SqliteDatabase& database, const char* sql) {
    ok_ = database.db_ && sqlite3_prepare_v2(database.db_, sql, -1, &stmt_, nullptr) == SQLITE_OK;
}

SqliteDatabase::Statement::~Statement() { sqlite3_finalize(stmt_); }

bool SqliteDatabase::Statement::bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may end before the step.
    // A failed bind sticks, even across reset().
    ok_ =
        ok_ && sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return ok_;
}

bool SqliteDatabase::Statement::bind(int index, std::int64_t number) {
    ok_ = ok_ && sqlite3_bind_int64(stmt_, index, number) == SQLITE_OK;
    return ok_;
}

int SqliteDatabase::Statement::step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }

void SqliteDatabase::Statement::reset() { sqlite3_reset(stmt_); }

std::int64_t SqliteDatabase::Statement::columnInt(int index) { return sqlite3_column_int64(stmt_, index); }

std::string SqliteDatabase::Statement::columnText(int index) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    // The byte count keeps text with embedded zeros whole; SQL NULL reads as an empty string.
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt_, index))) : std::string();
}

}  // namespace smudge
