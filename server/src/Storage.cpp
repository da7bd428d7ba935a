/*
 * Chooses the backend by whether a database address was given, and returns the picture store and
 * the upload limit that go with it.
 */
#include "Storage.h"

#include "PostgresDatabase.h"
#include "SqlitePictureStore.h"

namespace share {

Storage Storage::open(const std::string& dataDir, const std::string& database, std::uint64_t minFreeBytes,
                      int uploadsPerMinute, int threads, std::chrono::seconds sweepEvery) {
    Storage storage;
    if (database.empty()) {
        storage.pictures = std::make_unique<SqlitePictureStore>(dataDir, minFreeBytes, sweepEvery);
        storage.limit = std::make_unique<UploadLimiter>(uploadsPerMinute);
        return storage;
    }
    // The store and the limit get the same database object; dataDir, minFreeBytes and sweepEvery
    // play no part here.
    auto shared = std::make_shared<PostgresDatabase>(database, threads);
    storage.pictures = std::make_unique<PostgresPictureStore>(shared);
    storage.limit = std::make_unique<PostgresUploadLimit>(shared, uploadsPerMinute);
    return storage;
}

}  // namespace share
