#pragma once

#include "IPictureStore.h"
#include "UploadLimiter.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace share {

// The store and the upload counts a server keeps: SQLite plus files in a folder of this machine, or
// one PostgreSQL database that several servers share.
struct Storage {
    std::unique_ptr<IPictureStore> pictures;
    std::unique_ptr<IUploadLimit> limit;

    // database empty: the folder, whose leftovers are swept every sweepEvery (zero: only at opening);
    // otherwise a postgresql:// address, reached through as many connections as threads use it.
    // Throws std::runtime_error.
    static Storage open(const std::string& dataDir, const std::string& database, std::uint64_t minFreeBytes,
                        int uploadsPerMinute, int threads, std::chrono::seconds sweepEvery = {});
};

}  // namespace share
