/*
 * Keeps values as JSON text in one SQLite table and looks after the file that holds it. Opening
 * examines the file and sets health_; only a damaged file is renamed aside, replaced by a fresh
 * store and salvaged from. Reads fetch the text through rawText and then parse it, while the save
 * methods meet in commit, which serializes everything first and then lets write run one
 * transaction. The key operations reach SQLite through db(), which can replace a connection that
 * failed to open on a busy file. reserve_ holds back disk room that commit may give up when the
 * disk is full.
 */
#include "smudge/storage/LocalObjectStorage.h"

#include "kestrel/utils/Log.h"
#include "smudge/storage/StoreSalvage.h"
#include "smudge/storage/StoredValueJson.h"
#include "smudge/utils/DateUtil.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace smudge {
namespace {

// Added to the name of a moved-aside store once a later run has seen it.
constexpr const char* SeenSuffix = ".seen";

// The primary key is what the upsert in write and the INSERT OR REPLACE in copyObject rely on to
// replace a row instead of adding a second one.
constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS store(key TEXT PRIMARY KEY, value TEXT NOT NULL)";

// What opening found; only Damaged lets the file be moved aside.
enum class Finding { Whole, ReadOnly, Busy, Unavailable, Damaged };

// How a store file stood when opened, and SQLite's words for it.
struct Examination {
    Finding finding;
    std::string why;
};

// Only the two codes that speak of the file's content give Damaged. An unlisted code such as
// SQLITE_CANTOPEN becomes Unavailable, so a fault of access does not get the file moved aside.
Finding findingOf(int code) {
    switch (code) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Finding::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Finding::Busy;
        case SQLITE_READONLY:
            return Finding::ReadOnly;
        default:
            return Finding::Unavailable;
    }
}

// Reads every page and takes the write lock without writing a byte, so that a full disk passes
// and a lock another process holds is waited for.
Examination examine(const SqliteDatabase& db) {
    // Takes the code and the message at the moment of refusal, since a later call on the
    // connection would replace both.
    const auto refusal = [&db] { return Examination{findingOf(db.errorCode()), db.errorMessage()}; };
    if (!db.isOpen()) return refusal();
    {
        // A sound file gives the single row "ok" and a faulty one gives rows of problems, so the
        // first row decides. The inner block finalizes the statement, and so ends its read lock,
        // before the write lock is tried.
        SqliteDatabase::Statement check(db, "PRAGMA quick_check");
        if (check.step() != SQLITE_ROW) return refusal();
        if (check.columnText(0) != "ok") return {Finding::Damaged, check.columnText(0)};
    }
    if (db.isReadOnly()) return {Finding::ReadOnly, db.errorMessage()};
    if (!db.exec("BEGIN IMMEDIATE")) return refusal();
    db.exec("ROLLBACK");
    return {Finding::Whole, {}};
}

// Whether a process other than this one holds one of SQLite's locks on the file: its journal,
// if any, is then that process's own.
bool lockedByAnotherProcess(const std::filesystem::path& file) {
    // Closing any descriptor of a file drops all POSIX locks the process holds on it, so a
    // connection with a transaction under way must not share the file with this probe.
    // openExamined has closed its own by then.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe {};
    // A write lock conflicts with shared and exclusive locks alike, so asking about one finds
    // either kind. F_GETLK takes no lock: it fills probe with a lock that stands in the way, or
    // sets l_type to F_UNLCK.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;  // SQLite's pending byte, then its reserved and shared bytes
    // One pending byte, one reserved byte and 510 shared bytes make 512.
    probe.l_len = 512;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// A free name beside `file` that says when the damaged file was found.
std::filesystem::path asideName(const std::filesystem::path& file) {
    const std::string stamp = DateUtil::toCanonical(std::chrono::system_clock::now());
    std::filesystem::path aside = file;
    aside += ".damaged-" + stamp;
    // rename would replace an existing file without a word, so a taken name gets "-2", then "-3"
    // and so on. The ".damaged-" part must match the prefix that seeEarlierReplacements looks for.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += ".damaged-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

LocalObjectStorage::LocalObjectStorage(const std::string& name, const std::filesystem::path& directory,
                                       RecordAliases aliases, std::chrono::milliseconds busyTimeout)
    : aliases_(std::move(aliases)),
      file_(fileFor(name, directory)),
      busyTimeoutMs_(int(busyTimeout.count())),
      reserve_(reserveFor(name, directory)) {
    db_ = openExamined();
    if (!db_->isOpen()) logFailure("cannot open the store");
    // Skipped when this very run replaced the store, so the file just moved aside stays unmarked
    // until a later run sees it.
    if (health_ == StoreHealth::Whole) seeEarlierReplacements();
    // Comes last because the reserve is sized by the rows in the table, including those that
    // salvage has just copied in.
    if (db_->isOpen() && (health_ == StoreHealth::Whole || health_ == StoreHealth::Replaced)) holdBackRoom();
}

std::uintmax_t LocalObjectStorage::reserveBytes() {
    // The journal holds each changed page whole, and pages are seldom full: twice the table's
    // bytes, and some room besides for the pages a change adds.
    constexpr std::uintmax_t Margin = 256 * 1024;
    constexpr std::uintmax_t Unit = 64 * 1024;
    std::uintmax_t stored = 0;
    // The casts make length count bytes, where it would count characters for text. total gives 0
    // for an empty table, where sum would give NULL.
    SqliteDatabase::Statement total(
        db(), "SELECT total(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))) FROM store");
    if (total.step() == SQLITE_ROW) stored = std::uintmax_t(total.columnInt(0));
    // Rounds up to whole units. With 100000 stored bytes, 200000 + 262144 = 462144 is a little
    // over 7 units of 65536, so the result is 8 units, 524288. An empty table gives exactly the
    // margin, 4 units.
    return (2 * stored + Margin + Unit - 1) / Unit * Unit;
}

void LocalObjectStorage::holdBackRoom() { reserve_.holdBack(reserveBytes()); }

void LocalObjectStorage::seeEarlierReplacements() {
    const std::string prefix = file_.filename().string() + ".damaged-";
    std::vector<std::filesystem::path> unseen;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        // Journals are left out because they are renamed along with their database below; names
        // with the suffix were dealt with by an earlier run.
        if (name.starts_with(prefix) && !name.ends_with("-journal") && !name.ends_with(SeenSuffix))
            unseen.push_back(entry.path());
    }
    if (unseen.empty()) return;
    std::sort(unseen.begin(), unseen.end());
    // Salvage runs only when the store shows no keys, so it does not mix old values into newer
    // ones. The source is the last name in sort order. It must run before the loop below, which
    // renames that file.
    if (keys().empty()) salvaged_ = StoreSalvage::copy(unseen.back(), *db_);
    for (const auto& aside : unseen) {
        auto seen = aside;
        seen += SeenSuffix;
        std::filesystem::rename(aside, seen, ec);
        auto journal = aside;
        journal += "-journal";
        // SQLite looks for a journal under the database's full name plus "-journal", so the suffix
        // goes before it: "x.seen" pairs with "x.seen-journal". A file whose own rename failed
        // keeps its journal and stays unseen for the next run.
        auto seenJournal = seen;
        seenJournal += "-journal";
        if (!ec && std::filesystem::exists(journal, ec)) std::filesystem::rename(journal, seenJournal, ec);
    }
}

LocalObjectStorage::~LocalObjectStorage() = default;

std::unique_ptr<SqliteDatabase> LocalObjectStorage::open() const {
    return std::make_unique<SqliteDatabase>(file_, Schema, busyTimeoutMs_);
}

std::unique_ptr<SqliteDatabase> LocalObjectStorage::openExamined() {
    auto db = open();
    // Every finding but Damaged hands back the same connection, which may be closed; health_ and
    // isOpen tell the rest of the class what it can expect.
    const auto [finding, why] = examine(*db);
    switch (finding) {
        case Finding::Whole:
            health_ = StoreHealth::Whole;
            return db;
        case Finding::ReadOnly:
            health_ = StoreHealth::ReadOnly;
            kestrel::Log::line("LocalObjectStorage: " + file_.string() + " is read-only: changes will fail");
            return db;
        case Finding::Busy:
            health_ = StoreHealth::Busy;
            kestrel::Log::line("LocalObjectStorage: " + file_.string() + " is locked by another program (" +
                               why + "); left as it is");
            return db;
        case Finding::Unavailable:
            health_ = StoreHealth::Unavailable;
            kestrel::Log::line("LocalObjectStorage: " + file_.string() + " cannot be used (" + why +
                               "); left as it is");
            return db;
        case Finding::Damaged:
            break;
    }
    // The connection must be closed before the file is probed and renamed, as an open one would go
    // on using the renamed file.
    db.reset();
    return replaceDamaged(why);
}

std::unique_ptr<SqliteDatabase> LocalObjectStorage::replaceDamaged(const std::string& why) {
    // A damaged file that another program still writes to is not taken from under it.
    if (lockedByAnotherProcess(file_)) {
        health_ = StoreHealth::Busy;
        kestrel::Log::line("LocalObjectStorage: damaged store " + file_.string() + " (" + why +
                           ") is in use by another program; left as it is");
        return open();
    }
    // The pictures' records may still be read from the damaged file by hand: it is kept.
    std::error_code ec;
    const auto aside = asideName(file_);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        health_ = StoreHealth::Unavailable;
        kestrel::Log::line("LocalObjectStorage: damaged store " + file_.string() + " (" + why +
                           ") cannot be moved aside: " + ec.message());
        return open();
    }
    // No process holds the file, so a journal beside it is a dead writer's: it goes with it.
    auto journal = file_;
    journal += "-journal";
    // Left under the old name, the journal would be taken for the fresh store's own. Beside the
    // moved file it can still serve when that file is opened for salvage.
    if (std::filesystem::exists(journal, ec)) {
        auto asideJournal = aside;
        asideJournal += "-journal";
        std::filesystem::rename(journal, asideJournal, ec);
    }
    movedAside_ = aside;
    health_ = StoreHealth::Replaced;
    kestrel::Log::line("LocalObjectStorage: damaged store (" + why + ") moved aside to " + aside.string());
    // Opened only after the renames: with the old name free, SQLite creates a new file there and
    // the schema gives it an empty table.
    auto fresh = open();
    if (fresh->isOpen()) salvaged_ = StoreSalvage::copy(aside, *fresh);
    return fresh;
}

SqliteDatabase& LocalObjectStorage::db() {
    // Tried again briefly: the full wait was spent at start, and the screen must not stall.
    if (!db_->isOpen() && health_ == StoreHealth::Busy) {
        auto again = std::make_unique<SqliteDatabase>(file_, Schema, SqliteDatabase::DefaultBusyTimeoutMs);
        // A failed attempt keeps the closed connection, so the next call tries again. After a
        // success health_ still says Busy, and it is isOpen that stops further attempts.
        if (again->isOpen()) {
            again->setBusyTimeout(busyTimeoutMs_);
            db_ = std::move(again);
        }
    }
    return *db_;
}

std::optional<std::string> LocalObjectStorage::rawText(const std::string& key) {
    SqliteDatabase::Statement select(db(), "SELECT value FROM store WHERE key = ?1");
    select.bind(1, key);
    int rc = select.step();
    if (rc == SQLITE_DONE) return std::nullopt;
    // An absent key and a failed read both come back as nullopt; only the failure leaves a log
    // line.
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
        // The reader carries its own copy of the aliases because entries are parsed when asked
        // for, perhaps after this store is gone. An exception caught here concerns the list as a
        // whole; a damaged entry throws later, from its own read.
        list.entries = StoredListEntries(std::move(*text), [aliases = aliases_](std::string_view entry) {
            return StoredValueJson::read(entry, aliases);
        });
    } catch (const std::exception& e) {
        kestrel::Log::line("LocalObjectStorage: unreadable list under " + key + ": " + e.what());
        list.unreadable = true;
    }
    return list;
}

std::vector<std::string> LocalObjectStorage::keys() {
    std::vector<std::string> all;
    SqliteDatabase::Statement select(db(), "SELECT key FROM store ORDER BY key");
    int rc;
    while ((rc = select.step()) == SQLITE_ROW) all.push_back(select.columnText(0));
    // After an error the keys read so far are still returned.
    if (rc != SQLITE_DONE) logFailure("cannot list the keys");
    return all;
}

bool LocalObjectStorage::copyObject(const std::string& from, const std::string& to) {
    SqliteDatabase::Statement copy(
        db(), "INSERT OR REPLACE INTO store(key, value) SELECT ?2, value FROM store WHERE key = ?1");
    copy.bind(1, from);
    copy.bind(2, to);
    if (copy.step() != SQLITE_DONE) {
        logFailure("cannot copy " + from);
        return false;
    }
    // When `from` is absent the SELECT yields no row, yet the statement still ends with
    // SQLITE_DONE. The change count is what tells a copy from nothing done.
    return db().changes() > 0;
}

bool LocalObjectStorage::saveObject(const std::string& key, const StoredValue& value) {
    return saveObjects({{key, value}});
}

bool LocalObjectStorage::saveObjects(const std::vector<std::pair<std::string, StoredValue>>& entries) {
    return commit(entries, {}, false);
}

bool LocalObjectStorage::saveObjectsAndRemove(const std::vector<std::pair<std::string, StoredValue>>& entries,
                                              const std::vector<std::string>& removals) {
    return commit(entries, removals, true);
}

bool LocalObjectStorage::commit(const std::vector<std::pair<std::string, StoredValue>>& entries,
                                const std::vector<std::string>& removals, bool mayUseReserve) {
    // Written out first: a record without an alias fails before anything changes.
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const auto& entry : entries) texts.push_back(StoredValueJson::write(entry.second, aliases_));
    int rc = write(entries, texts, removals);
    // The failed write has already been rolled back, so the same change can run again in full once
    // the reserve is released. It is tried once more at most, and only for saveObjectsAndRemove,
    // which passes true.
    if (rc == SQLITE_FULL && mayUseReserve && reserve_.release()) rc = write(entries, texts, removals);
    if (rc != SQLITE_OK) return false;
    // Taken again as far as there is room: the files a deletion frees make the rest.
    if (reserve_.isShort()) holdBackRoom();
    return true;
}

int LocalObjectStorage::write(const std::vector<std::pair<std::string, StoredValue>>& entries,
                              const std::vector<std::string>& texts,
                              const std::vector<std::string>& removals) {
    const auto failed = [this](const std::string& what) {
        // The code is read before the log line and the ROLLBACK, which would replace it. Should it
        // be SQLITE_OK all the same, SQLITE_ERROR goes back, so that commit cannot take the
        // failure for a success.
        const int rc = db().errorCode();
        logFailure(what);
        db().exec("ROLLBACK");
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    };
    // Takes the write lock at the start, so another writer is met here and not halfway through the
    // entries.
    if (!db().exec("BEGIN IMMEDIATE")) return failed("cannot begin saving");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SqliteDatabase::Statement upsert(
            db(), "INSERT INTO store(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
        upsert.bind(1, entries[i].first);
        upsert.bind(2, texts[i]);
        if (upsert.step() != SQLITE_DONE) return failed("cannot save " + entries[i].first);
    }
    // Removals follow the upserts in the same transaction, so a key given in both lists ends up
    // removed.
    for (const auto& key : removals) {
        SqliteDatabase::Statement remove(db(), "DELETE FROM store WHERE key = ?1");
        remove.bind(1, key);
        if (remove.step() != SQLITE_DONE) return failed("cannot delete " + key);
    }
    if (!db().exec("COMMIT")) return failed("cannot commit");
    return SQLITE_OK;
}

bool LocalObjectStorage::deleteObject(const std::string& key) {
    SqliteDatabase::Statement remove(db(), "DELETE FROM store WHERE key = ?1");
    remove.bind(1, key);
    if (remove.step() != SQLITE_DONE) {
        logFailure("cannot delete " + key);
        return false;
    }
    // A DELETE that matches no row also ends with SQLITE_DONE, so the change count decides whether
    // the key was present.
    const bool removed = db().changes() > 0;
    if (removed && reserve_.isShort()) holdBackRoom();
    return removed;
}

void LocalObjectStorage::clear() {
    SqliteDatabase::Statement removeAll(db(), "DELETE FROM store");
    if (removeAll.step() != SQLITE_DONE) logFailure("cannot clear the store");
}

void LocalObjectStorage::logFailure(const std::string& what) const {
    // Uses db_ and not db(), which could swap in another connection and lose the message of the
    // call that failed.
    kestrel::Log::line("LocalObjectStorage: " + what + " in " + file_.string() + ": " + db_->errorMessage());
}

}  // namespace smudge
