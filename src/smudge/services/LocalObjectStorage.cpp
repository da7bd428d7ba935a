/*
 * Keeps values as JSON text in one SQLite table, encoding and decoding them with the same set of
 * aliases. The constructor obtains the database through openSound(), which probes the file and
 * replaces a damaged one before any key is read. Single reads and list reads both fetch their text
 * through rawText(), and saves of one value or many run through the transaction in saveObjects().
 * Database failures are logged and reported as an empty or false result instead of being thrown.
 */
#include "smudge/services/LocalObjectStorage.h"

#include "kestrel/utils/Log.h"
#include "smudge/services/StoredValueJson.h"
#include "smudge/utils/DateUtil.h"

#include <chrono>
#include <exception>
#include <system_error>

#include <sqlite3.h>

namespace smudge {
namespace {

// The primary key is what the upsert's ON CONFLICT(key) and the copy's OR REPLACE act on; without
// it, both would lose their meaning.
constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, value TEXT NOT NULL)";

// Whether the open database is whole and takes writes: a damaged page fails the check, and a
// file the app may not write fails the header rewrite.
bool isSound(const SqliteDatabase& db) {
    if (!db.isOpen()) return false;
    SqliteDatabase::Statement check(db, "PRAGMA quick_check");
    // A whole database answers with the single row "ok" and a damaged one with descriptions of its
    // faults, so the first row decides.
    if (check.step() != SQLITE_ROW || check.columnText(0) != "ok") return false;
    SqliteDatabase::Statement version(db, "PRAGMA user_version");
    if (version.step() != SQLITE_ROW) return false;
    const std::string rewrite = "PRAGMA user_version = " + std::to_string(version.columnInt(0));
    return db.exec(rewrite.c_str());
}

// A free name beside `file` that says when the damaged file was found.
std::filesystem::path asideName(const std::filesystem::path& file) {
    const std::string stamp = DateUtil::toCanonical(std::chrono::system_clock::now());
    std::filesystem::path aside = file;
    aside += ".damaged-" + stamp;
    // The plain stamp is tried first, then "-2", "-3" and so on, so two damaged files with the
    // same stamp never overwrite each other.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += ".damaged-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

// openSound() runs while db_ is being initialised and uses movedAside_, so that member must stay
// declared before db_ in the class.
LocalObjectStorage::LocalObjectStorage(const std::string& name, const std::filesystem::path& directory,
                                       RecordAliases aliases)
    : aliases_(std::move(aliases)), db_(openSound(fileFor(name, directory))) {
    if (!db_->isOpen()) logFailure("cannot open the store");
}

LocalObjectStorage::~LocalObjectStorage() = default;

std::unique_ptr<SqliteDatabase> LocalObjectStorage::openSound(const std::filesystem::path& file) {
    auto db = std::make_unique<SqliteDatabase>(file, Schema);
    std::error_code ec;
    // With no file on disk there is nothing to move aside, so even an unsound database is returned
    // as it is and the constructor logs it if it is closed.
    if (isSound(*db) || !std::filesystem::exists(file, ec)) return db;
    // The message is copied first because it comes from the connection, which the next line closes
    // so that the file is not open while it is renamed.
    const std::string why = db->errorMessage();
    db.reset();
    // The pictures' records may still be read from the damaged file by hand: it is kept.
    const auto aside = asideName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        kestrel::Log::line("LocalObjectStorage: damaged store " + file.string() + " (" + why +
                           ") cannot be moved aside: " + ec.message());
        // The damaged file stays in place and is opened again, so what is still readable in it can
        // be served; movedAside_ stays empty.
        return std::make_unique<SqliteDatabase>(file, Schema);
    }
    auto journal = file;
    journal += "-journal";
    // SQLite finds a rollback journal by the database's file name. Left behind, it would be taken
    // for the fresh store's journal; renamed to match, it stays paired with the damaged file.
    if (std::filesystem::exists(journal, ec)) {
        auto asideJournal = aside;
        asideJournal += "-journal";
        std::filesystem::rename(journal, asideJournal, ec);
    }
    movedAside_ = aside;
    kestrel::Log::line("LocalObjectStorage: damaged store (" + why + ") moved aside to " + aside.string());
    return std::make_unique<SqliteDatabase>(file, Schema);
}

std::optional<std::string> LocalObjectStorage::rawText(const std::string& key) {
    SqliteDatabase::Statement select(*db_, "SELECT value FROM store WHERE key = ?1");
    select.bind(1, key);
    int rc = select.step();
    // No row means an absent key, which is normal and not logged. The caller gets the same empty
    // result for a failed query.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        logFailure("cannot read " + key);
        return std::nullopt;
    }
    return select.columnText(0);
}

StoredValue LocalObjectStorage::getObject(const std::string& key) {
    auto text = rawText(key);
    if (!text) return nullptr;
    try {
        return StoredValueJson::read(*text, aliases_);
    } catch (const std::exception& e) {
        kestrel::Log::line("LocalObjectStorage: unreadable value under " + key + ": " + e.what());
        return nullptr;
    }
}

IStorage::ListEntries LocalObjectStorage::getListEntries(const std::string& key) {
    ListEntries list;
    auto text = rawText(key);
    if (!text) return list;
    try {
        list.entries = StoredListEntries(std::move(*text), [aliases = aliases_](std::string_view entry) {
            return StoredValueJson::read(entry, aliases);
        });
    } catch (const std::exception& e) {
        kestrel::Log::line("LocalObjectStorage: unreadable list under " + key + ": " + e.what());
        // A missing key or a failed query has already returned with this flag untouched, so it
        // marks only text that was found but could not be parsed.
        list.unreadable = true;
    }
    return list;
}

std::vector<std::string> LocalObjectStorage::keys() {
    std::vector<std::string> all;
    SqliteDatabase::Statement select(*db_, "SELECT key FROM store ORDER BY key");
    // Kept outside the loop because its last value tells the end of the rows from an error; after
    // an error the keys read so far are still returned.
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) all.push_back(select.columnText(0));
    if (rc != SQLITE_DONE) logFailure("cannot list the keys");
    return all;
}

// Copies the stored text inside the database without decoding it, so even a value that cannot be
// read back is copied intact. When `from` is absent the SELECT yields no row, `to` keeps its old
// value and the result is false.
bool LocalObjectStorage::copyObject(const std::string& from, const std::string& to) {
    SqliteDatabase::Statement copy(
        *db_, "INSERT OR REPLACE INTO store(key, value) SELECT ?2, value FROM store WHERE key = ?1");
    copy.bind(1, from);
    copy.bind(2, to);
    if (copy.step() != SQLITE_DONE) {
        logFailure("cannot copy " + from);
        return false;
    }
    return db_->changes() > 0;
}

bool LocalObjectStorage::saveObject(const std::string& key, const StoredValue& value) {
    return saveObjects({{key, value}});
}

bool LocalObjectStorage::saveObjects(const std::vector<std::pair<std::string, StoredValue>>& entries) {
    // Written out first: a record without an alias fails before anything changes.
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const auto& entry : entries) texts.push_back(StoredValueJson::write(entry.second, aliases_));

    // IMMEDIATE takes the write lock now, so a competing writer is met before the first row and
    // not halfway through the batch.
    if (!db_->exec("BEGIN IMMEDIATE")) {
        logFailure("cannot begin saving");
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A key listed twice in one batch ends with its last value, because the second insert
        // meets the first one's row and updates it.
        SqliteDatabase::Statement upsert(
            *db_, "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
        upsert.bind(1, entries[i].first);
        upsert.bind(2, texts[i]);
        if (upsert.step() != SQLITE_DONE) {
            // Logged before the rollback, since logFailure() asks the connection for its current
            // error. The rollback then undoes the entries already written, keeping the batch all
            // or nothing.
            logFailure("cannot save " + entries[i].first);
            db_->exec("ROLLBACK");
            return false;
        }
    }
    if (!db_->exec("COMMIT")) {
        logFailure("cannot commit");
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then be
        // refused.
        db_->exec("ROLLBACK");
        return false;
    }
    return true;
}

bool LocalObjectStorage::deleteObject(const std::string& key) {
    SqliteDatabase::Statement remove(*db_, "DELETE FROM store WHERE key = ?1");
    remove.bind(1, key);
    if (remove.step() != SQLITE_DONE) {
        logFailure("cannot delete " + key);
        return false;
    }
    return db_->changes() > 0;
}

void LocalObjectStorage::clear() {
    SqliteDatabase::Statement removeAll(*db_, "DELETE FROM store");
    if (removeAll.step() != SQLITE_DONE) logFailure("cannot clear the store");
}

void LocalObjectStorage::logFailure(const std::string& what) const {
    kestrel::Log::line("LocalObjectStorage: " + what + " in " + db_->file().string() + ": " +
                       db_->errorMessage());
}

}  // namespace smudge
