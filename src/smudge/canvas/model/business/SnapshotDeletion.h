#pragma once

#include <memory>
#include <vector>

namespace smudge {

class IStorage;
class SnapshotSummary;

// Deleting a saved picture as one change of the store: the gallery list without it, its record
// gone and its files noted as deleted reach the disk in one write, which may use the room the
// store holds back, so it works on a full disk; then the files go, and their note with them.
// Files noted as deleted that a stop or a failure left behind are swept at the next start, so a
// deleted picture never comes back and nothing is ever half-listed.
class SnapshotDeletion final {
public:
    // The files of deleted pictures still to go, as "folder/name" texts.
    static constexpr const char* DeletedFilesKey = "snapshotFiles.deleted";

    // Deletes the picture of `summary`; `remaining` is the gallery list without it. False when
    // the store could not be written: then nothing changed.
    static bool remove(IStorage& storage, const SnapshotSummary& summary,
                       const std::vector<std::shared_ptr<SnapshotSummary>>& remaining);
    // Removes the files noted as deleted and forgets those that are gone.
    static void sweep(IStorage& storage);
};

}  // namespace smudge
