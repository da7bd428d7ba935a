#include "smudge/storage/StoreSalvage.h"

#include "kestrel/utils/Log.h"
#include "smudge/storage/SqliteDatabase.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <sqlite3.h>

namespace smudge {
namespace {

// Rows are looked up one by one past the last one a scan reached: the keys of a small store
// take a few hundred row numbers, so this bounds the work on a file whose numbers are garbage.
constexpr std::int64_t MaxProbedRows = 200000;

using Rows = std::map<std::int64_t, std::pair<std::string, std::string>>;

// A scan in row order stops at the first bad page; what it read before is kept.
void scan(const SqliteDatabase& from, Rows& rows) {
    SqliteDatabase::Statement all(from, "SELECT rowid, key, value FROM store");
    while (all.step() == SQLITE_ROW) rows[all.columnInt(0)] = {all.columnText(1), all.columnText(2)};
}

// Each row looked up by its number: a lookup passes only the pages on its own path, so the rows
// beyond a bad leaf are still found.
void probe(const SqliteDatabase& from, Rows& rows) {
    std::int64_t last = rows.empty() ? 0 : rows.rbegin()->first;
    {
        SqliteDatabase::Statement max(from, "SELECT max(rowid) FROM store");
        if (max.step() == SQLITE_ROW) last = std::max(last, max.columnInt(0));
    }
    SqliteDatabase::Statement one(from, "SELECT key, value FROM store WHERE rowid = ?1");
    for (std::int64_t row = 1; row <= std::min(last, MaxProbedRows); ++row) {
        if (rows.contains(row)) continue;
        one.reset();
        if (!one.bind(1, row)) return;
        if (one.step() == SQLITE_ROW) rows[row] = {one.columnText(0), one.columnText(1)};
    }
}

}  // namespace

std::size_t StoreSalvage::copy(const std::filesystem::path& damaged, const SqliteDatabase& fresh) {
    Rows rows;
    {
        SqliteDatabase from(damaged, nullptr, SqliteDatabase::DefaultBusyTimeoutMs, false);
        if (!from.isOpen()) {
            kestrel::Log::line("Store salvage: nothing read from " + damaged.string() + ": " +
                               from.errorMessage());
            return 0;
        }
        scan(from, rows);
        probe(from, rows);
    }
    if (rows.empty() || !fresh.exec("BEGIN IMMEDIATE")) return 0;
    std::size_t copied = 0;
    SqliteDatabase::Statement insert(fresh, "INSERT OR IGNORE INTO store(key, value) VALUES(?1, ?2)");
    for (const auto& [row, entry] : rows) {
        insert.reset();
        if (insert.bind(1, entry.first) && insert.bind(2, entry.second) && insert.step() == SQLITE_DONE)
            copied += std::size_t(fresh.changes());
    }
    if (!fresh.exec("COMMIT")) {
        fresh.exec("ROLLBACK");
        kestrel::Log::line("Store salvage: the fresh store cannot be written: " + fresh.errorMessage());
        return 0;
    }
    kestrel::Log::line("Store salvage: " + std::to_string(copied) +
                       " of the damaged store's values read back");
    return copied;
}

}  // namespace smudge
