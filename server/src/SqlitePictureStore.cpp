/*
 * Keeps each picture as a .jpg file in a folder and its name, size, age and delete hash as a row
 * of an SQLite index; a picture is there only while it has both. An upload goes through draft(),
 * which may write the bytes ahead, and add(), which syncs them, names the file and commits the row
 * in a batch with others. Taking down marks the row before it removes the file, so a crash in
 * between leaves only a file for sweep() to clear. mutex_ guards the connection while the store is
 * in use.
 */
#include "SqlitePictureStore.h"

#include "ServerLog.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace share {
namespace {

namespace fs = std::filesystem;

// What a killed write left behind is swept once this old; younger files may be a write under way.
constexpr auto LeftoverAge = std::chrono::minutes(5);

// Owns one prepared statement for the length of a scope. When it cannot be prepared it stays null,
// and step() then gives SQLITE_ERROR, so callers need to look only at the result of step(). The
// methods declare it after their lock, so it is finalized while the lock is still held.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    // Indexes count from 1, as in ?1. SQLITE_TRANSIENT makes SQLite copy the text at once, so a
    // temporary string may be gone by the time of step().
    void bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, sqlite3_int64 number) { sqlite3_bind_int64(statement_, index, number); }
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    // Needed before a statement that has been stepped can be bound again; the old values stay
    // until they are overwritten.
    void reset() { sqlite3_reset(statement_); }
    std::string text(int column) const {
        // The text is fetched before its length, because fetching may convert the value and change
        // the length. A NULL column comes back as an empty string.
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return chars ? std::string(chars, std::size_t(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }
    sqlite3_int64 number(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Why SQLite could not run the statements; nothing when they ran.
std::optional<std::string> execute(sqlite3* db, const char* sql) {
    // The statements run in order and stop at the first that fails. SQLite allocates the message,
    // so it is copied and then given back through sqlite3_free().
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return std::nullopt;
    std::string why = message ? message : "unknown error";
    sqlite3_free(message);
    return why;
}

}  // namespace

SqlitePictureStore::SqlitePictureStore(const std::string& dataDir, std::uint64_t minFreeBytes,
                                       std::chrono::seconds sweepEvery)
    : pictures_(dataDir + "/pictures"), minFreeBytes_(minFreeBytes) {
    std::error_code error;
    // Makes dataDir as well when it is missing, so it has to come before the index is opened
    // there. A folder that already exists is no error.
    fs::create_directories(pictures_, error);
    if (error) throw std::runtime_error("cannot make " + pictures_ + ": " + error.message());
    prepareIndex(dataDir + "/share.db");
    // Without a lower bound this looks at files of any age, and so finds what an earlier run left.
    // Its result is where the sweeper's first round begins.
    const auto swept = sweep(std::nullopt);
    unnamedFiles_ = canLinkUnnamedFiles();
    // The thread starts last: it uses the folder and the index, and an exception thrown after it
    // had started would destroy a joinable std::thread, which ends the program. An interval of 0
    // or less means no sweeps after the first.
    if (sweepEvery.count() > 0)
        sweeper_ = std::thread([this, sweepEvery, swept] { keepSweeping(sweepEvery, swept); });
}

// closing_ is set under the sweeper's mutex, so the thread cannot miss it between its test and its
// wait. The thread is joined before the database is closed, because a sweep still under way asks
// the index.
SqlitePictureStore::~SqlitePictureStore() {
    {
        std::lock_guard lock(sweeperMutex_);
        closing_ = true;
    }
    sweeperWake_.notify_all();
    if (sweeper_.joinable()) sweeper_.join();
    sqlite3_close(db_);
}

// wait_for() gives false when the time ran out, which means sweep, and true once closing_ is set.
// The lock is let go during a sweep, so the destructor can set the flag meanwhile.
void SqlitePictureStore::keepSweeping(std::chrono::seconds every, fs::file_time_type since) {
    std::unique_lock lock(sweeperMutex_);
    while (!sweeperWake_.wait_for(lock, every, [this] { return closing_; })) {
        lock.unlock();
        since = sweep(since);
        lock.lock();
    }
}

void SqlitePictureStore::prepareIndex(const std::string& dbPath) {
    if (sqlite3_open(dbPath.c_str(), &db_) != SQLITE_OK) {
        // A failed open still leaves a handle, unless memory ran out. It holds the message, which
        // is copied before the handle is closed.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + dbPath + ": " + why);
    }
    // A lock held by another connection is waited for up to 5 seconds before a statement fails.
    sqlite3_busy_timeout(db_, 5000);
    // IF NOT EXISTS leaves an older table as it is, so the columns added since are checked for one
    // by one below.
    auto problem = execute(db_,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE IF NOT EXISTS pictures (id TEXT PRIMARY KEY, name TEXT NOT NULL,"
                           " bytes INTEGER NOT NULL, created INTEGER NOT NULL);");
    // Indexes made before pictures could be taken down, or before they had delete tokens, lack
    // the columns for it.
    const auto hasColumn = [this](const char* column) {
        Statement columns(db_, "SELECT 1 FROM pragma_table_info('pictures') WHERE name = ?1");
        columns.bind(1, std::string(column));
        return columns.step() == SQLITE_ROW;
    };
    // Each step runs only if the ones before it worked. Existing rows get deleted = 0 by the
    // default and so stay listed.
    if (!problem && !hasColumn("deleted"))
        problem = execute(db_, "ALTER TABLE pictures ADD COLUMN deleted INTEGER NOT NULL DEFAULT 0");
    if (!problem && !hasColumn("delete_hash"))
        problem = execute(db_, "ALTER TABLE pictures ADD COLUMN delete_hash TEXT");
    // The destructor does not run for a constructor that throws, so the connection is closed here.
    if (problem) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot prepare " + dbPath + ": " + *problem);
    }
}

// Removes .part files, and .jpg files without a listed row, that were written before now less
// LeftoverAge and not before since. The bound it returns is the next call's since, so no span is
// left out: a sweep at 12:00 covers files up to 11:55, and one at 12:05 those from 11:55 to 12:00.
fs::file_time_type SqlitePictureStore::sweep(std::optional<fs::file_time_type> since) {
    const auto oldEnough = fs::file_time_type::clock::now() - LeftoverAge;
    std::error_code error;
    int swept = 0;
    for (const auto& entry : fs::directory_iterator(pictures_, error)) {
        const fs::path& path = entry.path();
        const std::string stem = path.stem().string();
        // writeFile() names its file ID.jpg.part, whose extension is .part. Files with other
        // extensions are left alone.
        const bool partial = path.extension() == ".part";
        if (!partial && path.extension() != ".jpg") continue;
        std::error_code timeError;
        const auto written = entry.last_write_time(timeError);
        if (timeError || written >= oldEnough || (since && written < *since)) continue;
        // A row marked deleted is not listed either, so this also clears a file whose removal a
        // crash prevented.
        const bool unlisted = !partial && (!isPictureId(stem) || indexed(stem).presence != Presence::Listed);
        if ((partial || unlisted) && fs::remove(path, timeError)) ++swept;
    }
    if (swept > 0) {
        // One sync after the loop makes all the removals durable together.
        syncNames();
        logLine("swept " + std::to_string(swept) + " leftover files of interrupted writes");
    }
    return oldEnough;
}

// ask() gives a number for a sync of the folder and wait() waits for that number. list() uses the
// two apart, to commit rows in between.
void SqlitePictureStore::syncNames() { names_.wait(names_.ask()); }

std::string SqlitePictureStore::pathOf(const std::string& id) const { return pictures_ + "/" + id + ".jpg"; }

// A folder that cannot be asked counts as full. f_bavail is the number of blocks open to ordinary
// users, each of f_frsize bytes: 100000 blocks of 4096 are 409600000 bytes, enough for a picture
// of 1000000 when 268435456 must stay free.
bool SqlitePictureStore::hasRoomFor(std::size_t bytes) {
    struct statvfs space {};
    if (::statvfs(pictures_.c_str(), &space) != 0) return false;
    const auto available = std::uint64_t(space.f_bavail) * std::uint64_t(space.f_frsize);
    return available >= minFreeBytes_ + bytes;
}

namespace {

// write() may take fewer bytes than it was given, so the loop goes on from where it stopped. Empty
// input writes nothing and succeeds, which canLinkUnnamedFiles() relies on.
bool writeAll(int fd, const std::string& bytes) {
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) return false;
        written += std::size_t(n);
    }
    return true;
}

// Gives an unnamed file of the folder the name `path`.
bool linkInto(int fd, const std::string& path) {
    // The file has no name to link from, so its entry in /proc stands in for one, and
    // AT_SYMLINK_FOLLOW leads from there to the file itself. linkat() fails when path already
    // exists, so no picture is overwritten.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

// Tries the whole way once at start, since the filesystem may not support O_TMPFILE or /proc may
// not be mounted. On false the store writes .part files and renames them.
bool SqlitePictureStore::canLinkUnnamedFiles() const {
    const int fd = writeUnnamed({});
    if (fd < 0) return false;
    const std::string probe = pictures_ + "/.link-probe";
    // A probe left by a killed start would make linkat() fail and look like missing support.
    std::remove(probe.c_str());
    const bool linked = linkInto(fd, probe);
    ::close(fd);
    std::remove(probe.c_str());
    return linked;
}

// The caller gets the descriptor and has to see it closed; -1 means nothing is left open. An
// unnamed file vanishes with its last descriptor, so a refused picture or a crash leaves nothing
// to sweep. The range sync only starts the writing, so add() still needs its fsync().
int SqlitePictureStore::writeUnnamed(const std::string& bytes) const {
    const int fd = ::open(pictures_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (writeAll(fd, bytes)) {
        // The disk takes the bytes while the picture is checked; the sync before naming then waits less.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        return fd;
    }
    ::close(fd);
    return -1;
}

// The final name appears only on a whole file: the bytes are synced under the .part name first,
// because a rename before the sync could survive a crash that the bytes did not.
bool SqlitePictureStore::writeFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    // O_EXCL makes this fail when the .part file is already there, rather than write into it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that it runs even when ok is already false; the other way round the
    // descriptor would stay open.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

// One upload's place in a batch. It lives on the stack of add() and refers to its arguments, while
// the thread that runs the batch sets listed and namesSynced through a pointer, so add() must not
// return before its batch is done.
struct SqlitePictureStore::Row {
    std::string id;
    const std::string& name;
    const std::string& deleteHash;
    std::size_t bytes;
    int unnamedFile = -1;  // written and synced, named only when its batch is listed
    bool listed = false;
    std::uint64_t namesSynced = 0;  // the sync of the folder that makes its name durable
};

// Where unnamed files work, the bytes are written now and add() has only the sync and the naming
// left. Elsewhere the draft just carries the picture, and a refused one never touches the disk.
// Null means that the writing failed.
std::unique_ptr<PictureDraft> SqlitePictureStore::draft(const std::string& jpeg) {
    if (!unnamedFiles_) return std::make_unique<PictureDraft>(jpeg);
    const int fd = writeUnnamed(jpeg);
    if (fd < 0) return nullptr;
    // The descriptor goes with the draft; add() uses it but does not close it.
    return std::make_unique<PictureDraft>(jpeg, fd);
}

std::optional<std::string> SqlitePictureStore::add(const std::string& name, const std::string& deleteHash,
                                                   std::unique_ptr<PictureDraft> draft) {
    auto id = freshPictureId();
    if (!id) return std::nullopt;
    const std::string path = pathOf(*id);
    Row row{*id, name, deleteHash, draft->jpeg.size(), draft->unnamedFile};
    if (row.unnamedFile >= 0) {
        // Synced before the file gets a name or a row, so a listed picture has all its bytes after
        // a crash. On failure the file is still unnamed, and there is nothing to remove.
        if (::fsync(row.unnamedFile) != 0) return std::nullopt;
    } else if (!writeFile(path, draft->jpeg)) {
        return std::nullopt;
    }
    const bool listed = list(row);
    if (!listed) {
        // Covers a file that was named but not listed; if it never got its name, the removal just
        // fails. A row may stay behind when only the sync of the names failed, and name() and
        // picture() then answer it as missing.
        std::remove(path.c_str());
        return std::nullopt;
    }
    return id;
}

// The row is handed to a batch, which the other list() names and commits. A namesSynced still at 0
// means that the file got no name; the row was then left out of the commit, and listed is false
// already.
bool SqlitePictureStore::list(Row& row) {
    listing_.join(row, [this](const std::vector<Row*>& rows) { list(rows); });
    // The name and the row are made durable at once, and an upload is answered only once both are:
    // a row whose picture a crash took before its name was durable is no picture (see name() and
    // picture()). The next batch is listed while this one's names are synced. A picture whose name
    // may not have reached the disk is not answered as stored.
    if (row.namesSynced > 0 && !names_.wait(row.namesSynced)) row.listed = false;
    return row.listed;
}

void SqlitePictureStore::list(const std::vector<Row*>& rows) {
    // One thread names the batch's files, so uploads do not contend for the folder.
    std::vector<Row*> named;
    // Files are named before their rows are committed, so a reader who finds the row finds the
    // file too. Those from writeFile() have their name already. One that cannot be linked is left
    // out, and only its own upload fails.
    for (Row* row : rows)
        if (row->unnamedFile < 0 || linkInto(row->unnamedFile, pathOf(row->id))) named.push_back(row);
    if (named.empty()) return;
    // Asked for after the last link, so the sync covers every name of the batch, and before the
    // commit, so the two can run side by side.
    const std::uint64_t namesSynced = names_.ask();
    for (Row* row : named) row->namesSynced = namesSynced;
    std::optional<std::string> problem;
    {
        // Taken for the commit alone; lookups do not wait while files are being named.
        std::lock_guard db(mutex_);
        problem = commit(named);
    }
    if (problem) logLine("could not list pictures in the index: " + *problem);
}

// The batch shares one transaction, so many uploads cost one commit. An insert that fails undoes
// only itself: the other rows are still committed, and the first error is returned for the log.
std::optional<std::string> SqlitePictureStore::commit(const std::vector<Row*>& rows) {
    // IMMEDIATE takes the write lock at once, so any waiting for another connection happens here
    // and not halfway through the inserts.
    if (auto problem = execute(db_, "BEGIN IMMEDIATE")) return problem;
    // strftime() gives text, which the INTEGER column turns into a number of seconds, as
    // removeOlderThan() needs for its comparison.
    Statement insert(db_,
                     "INSERT INTO pictures (id, name, bytes, created, delete_hash)"
                     " VALUES (?1, ?2, ?3, strftime('%s','now'), ?4)");
    std::optional<std::string> problem;
    for (Row* row : rows) {
        insert.reset();
        insert.bind(1, row->id);
        insert.bind(2, row->name);
        insert.bind(3, sqlite3_int64(row->bytes));
        insert.bind(4, row->deleteHash);
        row->listed = insert.step() == SQLITE_DONE;
        if (!row->listed && !problem) problem = sqlite3_errmsg(db_);
    }
    if (auto failed = execute(db_, "COMMIT")) {
        // A failed COMMIT may leave the transaction open, and the next BEGIN would then fail. No
        // row of it may count as listed, even if its insert went through.
        execute(db_, "ROLLBACK");
        for (Row* row : rows) row->listed = false;
        return failed;
    }
    return problem;
}

// Tells what the index alone says; name() and picture() look for the file besides. It takes mutex_
// itself, so it must not be called with that held.
Lookup SqlitePictureStore::indexed(const std::string& id) {
    if (!isPictureId(id)) return {};
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT name, deleted FROM pictures WHERE id = ?1");
    select.bind(1, id);
    if (select.step() != SQLITE_ROW) return {};
    if (select.number(1) != 0) return {Presence::Deleted, {}};
    return {Presence::Listed, select.text(0)};
}

Lookup SqlitePictureStore::name(const std::string& id) {
    Lookup found = indexed(id);
    // A row is committed while its file's name is made durable; one whose file a crash took in
    // between was never answered, and is no picture.
    if (found.presence == Presence::Listed && ::access(pathOf(id).c_str(), F_OK) != 0) return {};
    return found;
}

PictureLookup SqlitePictureStore::picture(const std::string& id) {
    // Opening the file tells whether it is there; it is sent from the file, a slow reader holding
    // none of it in memory.
    const Lookup found = indexed(id);
    if (found.presence != Presence::Listed) return {found.presence, {}, {}};
    // The lock is free again by now, so a remove() may come first, and the picture is then
    // answered as missing. Once the file is open its removal no longer matters: the bytes stay
    // until the descriptor is closed.
    const int fd = ::open(pathOf(id).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return {};
    }
    return {Presence::Listed, std::make_shared<ResponseFile>(fd, std::uint64_t(info.st_size)), {}};
}

// The condition deleted = 0 lets only one of two calls at the same time change the row, and only
// that one returns true.
bool SqlitePictureStore::remove(const std::string& id) {
    if (!isPictureId(id)) return false;
    {
        std::lock_guard lock(mutex_);
        // The row stays, emptied, so the address answers that the picture was taken down.
        Statement update(db_,
                         "UPDATE pictures SET deleted = 1, name = '', delete_hash = NULL"
                         " WHERE id = ?1 AND deleted = 0");
        update.bind(1, id);
        // sqlite3_changes() speaks of the connection's latest change, so it has to be read under
        // the same lock as the update.
        if (update.step() != SQLITE_DONE || sqlite3_changes(db_) != 1) return false;
    }
    std::remove(pathOf(id).c_str());
    // Without the sync a crash could bring the file's name back.
    syncNames();
    return true;
}

// name() decides whether the picture is there, and it locks mutex_ itself, so it runs before the
// lock here is taken.
Lookup SqlitePictureStore::deleteHash(const std::string& id) {
    Lookup found = name(id);
    if (found.presence != Presence::Listed) return found;
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT delete_hash FROM pictures WHERE id = ?1");
    select.bind(1, id);
    // Replaces the name that name() had put in value. A picture stored before there were tokens
    // has NULL here, which reads as an empty string.
    found.value = select.step() == SQLITE_ROW ? select.text(0) : std::string();
    return found;
}

// Gives the number taken down, or nothing when the index fails; batches finished before that stay
// taken down. With 1200 old pictures the batches are 500, 500 and 200, and the short one ends the
// loop; with exactly 500 a second, empty batch does.
std::optional<int> SqlitePictureStore::removeOlderThan(std::int64_t seconds) {
    // A batch at a time, so uploads wait on the index for one batch at most.
    constexpr int Batch = 500;
    int removed = 0;
    for (;;) {
        std::vector<std::string> ids;
        {
            std::lock_guard lock(mutex_);
            Statement update(
                db_,
                "UPDATE pictures SET deleted = 1, name = '', delete_hash = NULL WHERE id IN"
                " (SELECT id FROM pictures WHERE deleted = 0 AND created < strftime('%s','now') - ?1"
                " LIMIT ?2) RETURNING id");
            if (!update.ok()) return std::nullopt;
            update.bind(1, sqlite3_int64(seconds));
            update.bind(2, sqlite3_int64(Batch));
            // SQLite makes all the changes in the first step and then hands out the ids one a
            // step. Only SQLITE_DONE tells that the statement ran to its end.
            int step = SQLITE_ROW;
            while ((step = update.step()) == SQLITE_ROW) ids.push_back(update.text(0));
            if (step != SQLITE_DONE) return std::nullopt;
        }
        // The files go after the lock is released, and one sync serves the whole batch.
        for (const auto& id : ids) std::remove(pathOf(id).c_str());
        if (!ids.empty()) syncNames();
        removed += int(ids.size());
        if (int(ids.size()) < Batch) return removed;
    }
}

// Adding files to the folder takes both write and search permission on it. A count gives one row
// even over no rows, so SQLITE_ROW shows that the index can be read, while WHERE 0 spares it from
// walking the pictures.
bool SqlitePictureStore::answers() {
    if (::access(pictures_.c_str(), W_OK | X_OK) != 0) return false;
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT count(*) FROM pictures WHERE 0");
    return select.step() == SQLITE_ROW;
}

std::optional<std::uint64_t> SqlitePictureStore::heldBytes() {
    std::lock_guard lock(mutex_);
    // A sum over no rows is NULL, which coalesce() turns into 0, so an empty store reports 0 and
    // only a failing one reports nothing. The sizes are those noted at upload; the files are not
    // looked at.
    Statement select(db_, "SELECT coalesce(sum(bytes), 0) FROM pictures WHERE deleted = 0");
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return std::uint64_t(select.number(0));
}

}  // namespace share
