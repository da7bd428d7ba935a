#pragma once

#include "smudge/storage/StoreHealth.h"

namespace smudge {

class IStorage;

// Puts the picture store in order at start, before the first screen and before any write: files
// left half-written by a killed write go, and so do the files of deleted pictures that a stop or
// a failure left behind; every picture whose files are there is listed, under the name its
// record gives where there is one. A store that is new, empty or older than its files has lost
// records, not pictures: no complete picture file is ever removed for being unknown.
class SnapshotStoreRepair final {
public:
    struct Start {
        StoreHealth health = StoreHealth::Whole;
        // This process holds the data folder alone: no other one is writing files into it.
        bool soleInstance = false;
    };
    static void atStart(IStorage& storage, const Start& start);

private:
    static void removePartialFiles();
    static void listAgain(IStorage& storage);
};

}  // namespace smudge
