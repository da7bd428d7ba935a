#pragma once

#include "smudge/services/StoredValue.h"

#include <string>

namespace smudge {

// The app's small persistent data (the gallery list, one record per saved picture, the last
// uncaught error) as one key-value store that survives restarts. Pixels never go in here.
class IStorage {
public:
    virtual ~IStorage() = default;

    // A new copy of the value stored under `key`, or null when the key is absent.
    virtual StoredValue getObject(const std::string& key) = 0;
    // Stores the value under the key, replacing any earlier one, and writes it to disk at once.
    virtual void saveObject(const std::string& key, const StoredValue& value) = 0;
    // True when the key was present.
    virtual bool deleteObject(const std::string& key) = 0;
    virtual void clear() = 0;
};

}  // namespace smudge
