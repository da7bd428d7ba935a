#pragma once

#include "smudge/storage/StoredListEntries.h"
#include "smudge/storage/StoredValue.h"

#include <string>
#include <utility>
#include <vector>

namespace smudge {

// The app's small persistent data (the gallery list, one record per saved picture, the last
// uncaught error) as one key-value store that survives restarts. Pixels never go in here.
class IStorage {
public:
    virtual ~IStorage() = default;

    // A new copy of the value stored under `key`, or null when the key is absent.
    virtual StoredValue getObject(const std::string& key) = 0;
    // Stores the value under the key, replacing any earlier one, and writes it to disk at once.
    // False when it did not reach the disk; the key then keeps what it held before.
    virtual bool saveObject(const std::string& key, const StoredValue& value) = 0;
    // Stores every value under its key in one write: all of them reach the disk, or none does
    // (false).
    virtual bool saveObjects(const std::vector<std::pair<std::string, StoredValue>>& entries) = 0;
    // Stores every value and removes every key of `removals` in one write: all of it reaches the
    // disk, or nothing changes (false). For changes that make the store smaller or keep it at its
    // size (a deletion, a new name): on a full disk they may use the room the store holds back.
    virtual bool saveObjectsAndRemove(const std::vector<std::pair<std::string, StoredValue>>& entries,
                                      const std::vector<std::string>& removals) = 0;
    // True when the key was present.
    virtual bool deleteObject(const std::string& key) = 0;

    // A stored list read entry by entry, so that one damaged entry costs only itself.
    struct ListRead {
        bool unreadable = false;    // something is stored under the key, but no list can be read from it
        StoredValue::List entries;  // the entries that read back, in order
        std::size_t dropped = 0;    // entries that could not be read back
    };
    ListRead getList(const std::string& key);
    // A stored list whose entries are read when asked for (`getList` reads them all).
    struct ListEntries {
        bool unreadable = false;  // something is stored under the key, but no list can be read from it
        StoredListEntries entries;
    };
    virtual ListEntries getListEntries(const std::string& key) = 0;
    // Every key in the store.
    virtual std::vector<std::string> keys() = 0;
    // Stores a copy of what `from` holds, as it is stored, even when it cannot be read back.
    virtual bool copyObject(const std::string& from, const std::string& to) = 0;
    virtual void clear() = 0;
};

}  // namespace smudge
