#pragma once

#include "smudge/services/StoreHealth.h"

#include <chrono>
#include <filesystem>

namespace smudge {

class IStorage;

// Puts the picture store in order at start, before the first screen and before any write: files
// left half-written by a killed write go, the pictures of a store that had to be started afresh
// are listed again from their records and thumbnails, and files that no record names go, but
// only when nothing could still name them.
class SnapshotStoreRepair final {
public:
    // A file this young may belong to a save still being written: it is never swept.
    static constexpr std::chrono::minutes MinOrphanAge{5};

    struct Start {
        StoreHealth health = StoreHealth::Whole;
        // A damaged store was replaced in this run or the one before: its lost records may have
        // named any file.
        bool replacedLately = false;
        // This process holds the data folder alone: no other one is writing files into it.
        bool soleInstance = false;
    };
    static void atStart(IStorage& storage, const Start& start);

private:
    static void removePartialFiles();
    static void listAgain(IStorage& storage);
    static void removeOrphans(IStorage& storage);
};

}  // namespace smudge
