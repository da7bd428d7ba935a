/*
 * Keeps pictures as files on disk and their names in an SQLite table. An added picture gets a
 * fresh id, is written and synced as a file, and only then gets its row. Lookups start from the
 * row: it decides whether an id is known, and the path is then built from the id alone. Threads
 * share the one connection db_, so add() and name() hold mutex_ while they use it.
 */
#include "PictureStore.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/random.h>
#include <unistd.h>

namespace share {
namespace {

constexpr std::size_t IdBytes = 16;

std::optional<std::string> freshId() {
    unsigned char bytes[IdBytes];
    std::size_t got = 0;
    // getrandom may give fewer bytes than asked, so each round goes on where the last one stopped.
    while (got < IdBytes) {
        const ssize_t n = getrandom(bytes + got, IdBytes - got, 0);
        if (n < 0) return std::nullopt;
        got += std::size_t(n);
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += Hex[b >> 4];
        id += Hex[b & 0xF];
    }
    return id;
}

// Makes the rename of a file into the folder durable too.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Owns one prepared statement and finalizes it at the end of its scope. Callers test ok() before
// they bind. Declared after the lock guard, it is destroyed first, while mutex_ is still held.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return statement_ != nullptr; }
    void bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as the result of
        // std::to_string may be gone before step().
        sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(statement_); }
    std::string text(int column) const {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return chars ? std::string(chars, std::size_t(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

PictureStore::PictureStore(const std::string& dataDir) : pictures_(dataDir + "/pictures") {
    std::error_code error;
    std::filesystem::create_directories(pictures_, error);
    if (error) throw std::runtime_error("cannot make " + pictures_ + ": " + error.message());
    const std::string dbPath = dataDir + "/share.db";
    if (sqlite3_open(dbPath.c_str(), &db_) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed;
        // the message is copied before that.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + dbPath + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    char* message = nullptr;
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS pictures (id TEXT PRIMARY KEY, name TEXT NOT NULL,"
        " bytes INTEGER NOT NULL, created INTEGER NOT NULL);";
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : "unknown error";
        sqlite3_free(message);
        // A constructor that throws gets no destructor call, so the handle is closed here.
        sqlite3_close(db_);
        throw std::runtime_error("cannot prepare " + dbPath + ": " + why);
    }
}

PictureStore::~PictureStore() { sqlite3_close(db_); }

bool PictureStore::isId(const std::string& text) {
    if (text.size() != IdBytes * 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Puts the id into the path as it stands, so callers pass only a fresh id or one that isId()
// accepted.
std::string PictureStore::pathOf(const std::string& id) const { return pictures_ + "/" + id + ".jpg"; }

// Writes to a temporary name, syncs, then renames, so the final name never shows a half-written
// picture.
bool PictureStore::writeFile(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    // O_EXCL refuses a .part file that already exists, and the early return leaves that file
    // alone.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
            ok = false;
        else
            written += std::size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression, so the descriptor is closed even after a failed write.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    syncFolder(pictures_);
    return true;
}

std::optional<std::string> PictureStore::add(const std::string& name, const std::string& jpeg) {
    auto id = freshId();
    if (!id) return std::nullopt;
    const std::string path = pathOf(*id);
    if (!writeFile(path, jpeg)) return std::nullopt;
    // The lock starts only here, so uploads write their files side by side.
    std::lock_guard lock(mutex_);
    Statement insert(
        db_, "INSERT INTO pictures (id, name, bytes, created) VALUES (?1, ?2, ?3, strftime('%s','now'))");
    bool stored = insert.ok();
    if (stored) {
        insert.bind(1, *id);
        insert.bind(2, name);
        // Bound as text; the column's INTEGER affinity turns "1234" into a number.
        insert.bind(3, std::to_string(jpeg.size()));
        stored = insert.step() == SQLITE_DONE;
    }
    if (!stored) {
        std::remove(path.c_str());
        return std::nullopt;
    }
    return id;
}

std::optional<std::string> PictureStore::name(const std::string& id) {
    if (!isId(id)) return std::nullopt;
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT name FROM pictures WHERE id = ?1");
    if (!select.ok()) return std::nullopt;
    select.bind(1, id);
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return select.text(0);
}

std::optional<std::string> PictureStore::file(const std::string& id) {
    // name() checks the form of the id and takes mutex_ itself, so it must not be called with
    // mutex_ held.
    if (!name(id)) return std::nullopt;
    return pathOf(id);
}

}  // namespace share
