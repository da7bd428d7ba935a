#pragma once

#include <memory>
#include <string>
#include <vector>

namespace smudge {

class IStorage;
class SnapshotSummary;

// The gallery list as the store holds it, read so that damage costs as little as possible: a
// damaged entry is left out (and logged), the others stay; a list that cannot be read at all is
// kept aside under a key of its own and the list is rebuilt from the snapshot records.
class SnapshotSummaryList final {
public:
    // Newest first; empty when there is none.
    static std::vector<std::shared_ptr<SnapshotSummary>> read(IStorage& storage);

    // The key under which an unreadable list is kept: the list's key, "unreadable" and a stamp.
    static bool isKeptAsideKey(const std::string& key);

private:
    static std::vector<std::shared_ptr<SnapshotSummary>> rebuild(IStorage& storage);
};

}  // namespace smudge
