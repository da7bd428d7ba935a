#pragma once

#include "smudge/services/IStorage.h"
#include "smudge/services/SqliteDatabase.h"
#include "smudge/services/RecordAliases.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace smudge {

// The object storage on SQLite: one database file `<name>.db` in the app's private storage
// directory with one table of keys and JSON values. Every change is committed before the call
// returns, so nothing that was saved is lost when the app is ended.
class LocalObjectStorage final : public IStorage {
public:
    // Opens the store, creating the directory and the file when missing. Records are read back
    // through `aliases`, which must therefore hold every record class before any read. A file
    // that cannot be opened, fails its integrity check or cannot be written is moved aside
    // (renamed with the date, kept) and a fresh store is started in its place.
    LocalObjectStorage(const std::string& name, const std::filesystem::path& directory,
                       RecordAliases aliases);
    ~LocalObjectStorage() override;
    LocalObjectStorage(const LocalObjectStorage&) = delete;
    LocalObjectStorage& operator=(const LocalObjectStorage&) = delete;

    // A value that cannot be read back (damaged text, an alias nobody registered) reads as null
    // and is logged.
    StoredValue getObject(const std::string& key) override;
    bool saveObject(const std::string& key, const StoredValue& value) override;
    bool saveObjects(const std::vector<std::pair<std::string, StoredValue>>& entries) override;
    bool deleteObject(const std::string& key) override;
    // Entries are read through a copy of the aliases, so the list may outlive the store.
    ListEntries getListEntries(const std::string& key) override;
    std::vector<std::string> keys() override;
    bool copyObject(const std::string& from, const std::string& to) override;
    void clear() override;

    const std::filesystem::path& file() const { return db_->file(); }
    // Where a damaged file found at opening was moved; empty when there was none.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // The database file of the store of that name: other tables of the app may live in it too.
    static std::filesystem::path fileFor(const std::string& name, const std::filesystem::path& directory) {
        return directory / (name + ".db");
    }

private:
    void logFailure(const std::string& what) const;

    // The database at `file`, moved aside and made anew when it is damaged.
    std::unique_ptr<SqliteDatabase> openSound(const std::filesystem::path& file);
    std::optional<std::string> rawText(const std::string& key);

    RecordAliases aliases_;
    std::filesystem::path movedAside_;
    std::unique_ptr<SqliteDatabase> db_;  // when it could not be opened, every call fails and logs
};

}  // namespace smudge
