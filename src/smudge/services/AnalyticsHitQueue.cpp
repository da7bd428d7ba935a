#include "smudge/services/AnalyticsHitQueue.h"

#include "kestrel/utils/Log.h"

#include <system_error>

#include <sqlite3.h>

namespace smudge {
namespace {

// The app's object store has its own connection to the same file; neither keeps a statement
// open across calls, so a short wait covers any other process that holds the file.
constexpr int BusyTimeoutMs = 250;

// One prepared statement, finalized when it goes out of scope. Hit bodies reach SQLite as bound
// parameters, never as part of the SQL.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& text) {
        ok_ = ok_ &&
              sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    void bind(int index, std::int64_t number) {
        ok_ = ok_ && sqlite3_bind_int64(stmt_, index, number) == SQLITE_OK;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error code (also when preparing or binding failed).
    int step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::int64_t columnInt(int index) { return sqlite3_column_int64(stmt_, index); }
    std::string columnText(int index) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
        return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt_, index))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

}  // namespace

AnalyticsHitQueue::AnalyticsHitQueue(const std::filesystem::path& databaseFile, std::int64_t maxHits)
    : file_(databaseFile), maxHits_(maxHits) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        logFailure("cannot open the queue");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS analytics_hits(id INTEGER PRIMARY KEY AUTOINCREMENT, body "
                     "TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        logFailure("cannot create the queue table");
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

AnalyticsHitQueue::~AnalyticsHitQueue() { sqlite3_close(db_); }

void AnalyticsHitQueue::push(const std::string& body) {
    Statement insert(db_, "INSERT INTO analytics_hits(body) VALUES(?1)");
    insert.bind(1, body);
    if (insert.step() != SQLITE_DONE) {
        logFailure("cannot queue a hit");
        return;
    }
    // Ids only grow, so the newest hits that fit are those above the last id less the limit.
    Statement trim(db_, "DELETE FROM analytics_hits WHERE id <= ?1");
    trim.bind(1, sqlite3_last_insert_rowid(db_) - maxHits_);
    if (trim.step() != SQLITE_DONE) logFailure("cannot drop the oldest hits");
}

std::optional<host::IHitStore::Entry> AnalyticsHitQueue::front() {
    Statement select(db_, "SELECT id, body FROM analytics_hits ORDER BY id LIMIT 1");
    int rc = select.step();
    if (rc == SQLITE_ROW) return Entry{select.columnInt(0), select.columnText(1)};
    if (rc != SQLITE_DONE) logFailure("cannot read the queue");
    return std::nullopt;
}

bool AnalyticsHitQueue::remove(std::int64_t id) {
    Statement remove(db_, "DELETE FROM analytics_hits WHERE id = ?1");
    remove.bind(1, id);
    if (remove.step() == SQLITE_DONE) return true;
    logFailure("cannot take a hit off the queue");
    return false;
}

void AnalyticsHitQueue::logFailure(const std::string& what) const {
    std::string reason = db_ ? sqlite3_errmsg(db_) : "the queue is not open";
    kestrel::Log::line("AnalyticsHitQueue: " + what + " in " + file_.string() + ": " + reason);
}

}  // namespace smudge
