/*
 * Keeps undelivered hits in an SQLite table as a first-in, first-out queue. A push adds at the end
 * and trims the front; a reader takes the entry from front and passes its id to remove once it is
 * done with it, so a hit stays stored until then.
 */
#include "smudge/services/AnalyticsHitQueue.h"

#include "kestrel/utils/Log.h"

#include <sqlite3.h>

namespace smudge {
// AUTOINCREMENT keeps SQLite from reusing the id of a deleted row, which both the reading order
// and the trimming in push rely on.
AnalyticsHitQueue::AnalyticsHitQueue(const std::filesystem::path& databaseFile, std::int64_t maxHits)
    : db_(databaseFile,
          "CREATE TABLE IF NOT EXISTS analytics_hits(id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT "
          "NULL)"),
      maxHits_(maxHits) {
    if (!db_.isOpen()) logFailure("cannot open the queue");
}

AnalyticsHitQueue::~AnalyticsHitQueue() = default;

void AnalyticsHitQueue::push(const std::string& body) {
    SqliteDatabase::Statement insert(db_, "INSERT INTO analytics_hits(body) VALUES(?1)");
    insert.bind(1, body);
    if (insert.step() != SQLITE_DONE) {
        logFailure("cannot queue a hit");
        return;
    }
    // Ids only grow, so the newest hits that fit are those above the last id less the limit.
    SqliteDatabase::Statement trim(db_, "DELETE FROM analytics_hits WHERE id <= ?1");
    // With a limit of 10000 and a last id of 10001, ids up to 1 go and 2 to 10001 stay.
    trim.bind(1, db_.lastInsertRowId() - maxHits_);
    if (trim.step() != SQLITE_DONE) logFailure("cannot drop the oldest hits");
}

std::optional<host::IHitStore::Entry> AnalyticsHitQueue::front() {
    SqliteDatabase::Statement select(db_, "SELECT id, body FROM analytics_hits ORDER BY id LIMIT 1");
    int rc = select.step();
    if (rc == SQLITE_ROW) return Entry{select.columnInt(0), select.columnText(1)};
    // SQLITE_DONE here means an empty queue, which is no failure; a failed read also gives nullopt
    // but is logged.
    if (rc != SQLITE_DONE) logFailure("cannot read the queue");
    return std::nullopt;
}

bool AnalyticsHitQueue::remove(std::int64_t id) {
    SqliteDatabase::Statement remove(db_, "DELETE FROM analytics_hits WHERE id = ?1");
    remove.bind(1, id);
    if (remove.step() == SQLITE_DONE) return true;
    logFailure("cannot take a hit off the queue");
    return false;
}

void AnalyticsHitQueue::logFailure(const std::string& what) const {
    kestrel::Log::line("AnalyticsHitQueue: " + what + " in " + db_.file().string() + ": " +
                       db_.errorMessage());
}

}  // namespace smudge
