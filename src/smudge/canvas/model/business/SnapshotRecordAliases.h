#pragma once

namespace smudge {

class RecordAliases;

// Registers the saved-picture records under their stored class aliases. Start-up calls it
// before it builds the storage.
void registerSnapshotRecordAliases(RecordAliases& aliases);

}  // namespace smudge
