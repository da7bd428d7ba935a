#pragma once

#include "smudge/storage/IStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/storage/SqliteDatabase.h"
#include "smudge/storage/StoreHealth.h"
#include "smudge/storage/StoreReserve.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace smudge {

// The object storage on SQLite: one database file `<name>.db` in the app's private storage
// directory with one table of keys and JSON values. Every change is committed before the call
// returns, so nothing that was saved is lost when the app is ended. Beside it, `<name>.reserve`
// holds back room on the disk for the changes that make room, so that a picture can be deleted
// (and renamed) on a full disk.
class LocalObjectStorage final : public IStorage {
public:
    // Long enough for another program's write (a backup tool) to end.
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{5000};

    // Opens the store, creating the directory and the file when missing. Records are read back
    // through `aliases`, which must therefore hold every record class before any read. Only a
    // file that SQLite finds damaged (a failed integrity check, no database, a malformed schema)
    // is moved aside (renamed with the date, kept); a fresh store takes its place and receives
    // every value still readable in it. A full disk, a lock held by another process longer than
    // `busyTimeout` and a file the app may not write are no damage: the file is left as it is.
    LocalObjectStorage(const std::string& name, const std::filesystem::path& directory, RecordAliases aliases,
                       std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);
    ~LocalObjectStorage() override;
    LocalObjectStorage(const LocalObjectStorage&) = delete;
    LocalObjectStorage& operator=(const LocalObjectStorage&) = delete;

    // A value that cannot be read back (damaged text, an alias nobody registered) reads as null
    // and is logged.
    StoredValue getObject(const std::string& key) override;
    bool saveObject(const std::string& key, const StoredValue& value) override;
    bool saveObjects(const std::vector<std::pair<std::string, StoredValue>>& entries) override;
    bool saveObjectsAndRemove(const std::vector<std::pair<std::string, StoredValue>>& entries,
                              const std::vector<std::string>& removals) override;
    bool deleteObject(const std::string& key) override;
    // Entries are read through a copy of the aliases, so the list may outlive the store.
    ListEntries getListEntries(const std::string& key) override;
    std::vector<std::string> keys() override;
    bool copyObject(const std::string& from, const std::string& to) override;
    void clear() override;

    const std::filesystem::path& file() const { return file_; }
    StoreHealth health() const { return health_; }
    // Where a damaged file found at opening was moved; empty when there was none.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // How many values were read back from the damaged file into the fresh store.
    std::size_t salvaged() const { return salvaged_; }
    // The database file of the store of that name: other tables of the app may live in it too.
    static std::filesystem::path fileFor(const std::string& name, const std::filesystem::path& directory) {
        return directory / (name + ".db");
    }
    static std::filesystem::path reserveFor(const std::string& name, const std::filesystem::path& directory) {
        return directory / (name + ".reserve");
    }

private:
    void logFailure(const std::string& what) const;

    // The database at `file_`, moved aside and made anew when it is damaged.
    std::unique_ptr<SqliteDatabase> openExamined();
    std::unique_ptr<SqliteDatabase> open() const;
    std::unique_ptr<SqliteDatabase> replaceDamaged(const std::string& why);
    // Marks the files moved aside by an earlier run as seen; a fresh store that never took the
    // values of the last one (the disk was full then) takes them now.
    void seeEarlierReplacements();
    // The connection, tried again when another process kept it from opening at start.
    SqliteDatabase& db();
    std::optional<std::string> rawText(const std::string& key);
    // Saves and removes in one transaction; on a full disk, drawing on the reserve when allowed.
    bool commit(const std::vector<std::pair<std::string, StoredValue>>& entries,
                const std::vector<std::string>& removals, bool mayUseReserve);
    // One transaction of the saves (already written out) and the removals: SQLITE_OK, or the
    // code of the step that failed, everything rolled back.
    int write(const std::vector<std::pair<std::string, StoredValue>>& entries,
              const std::vector<std::string>& texts, const std::vector<std::string>& removals);
    // Room for any one change of the store's table: its journal holds at most every page of it.
    std::uintmax_t reserveBytes();
    void holdBackRoom();

    RecordAliases aliases_;
    std::filesystem::path file_;
    int busyTimeoutMs_;
    StoreHealth health_ = StoreHealth::Whole;
    std::filesystem::path movedAside_;
    std::size_t salvaged_ = 0;
    StoreReserve reserve_;
    std::unique_ptr<SqliteDatabase> db_;  // when it could not be opened, every call fails and logs
};

}  // namespace smudge
