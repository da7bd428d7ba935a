#pragma once

namespace smudge {

class IStorage;

// Puts the picture store in order at start, before the first screen and before any write: files
// left half-written by a killed write go, the pictures of a store that had to be started afresh
// are listed again from their thumbnails, and files that no record names go, but only when the
// whole store could be read.
class SnapshotStoreRepair final {
public:
    // `storeWasReplaced`: the store was found damaged and started afresh.
    static void atStart(IStorage& storage, bool storeWasReplaced);

private:
    static void removePartialFiles();
    static void listFromThumbnails(IStorage& storage);
    static void removeOrphans(IStorage& storage);
};

}  // namespace smudge
