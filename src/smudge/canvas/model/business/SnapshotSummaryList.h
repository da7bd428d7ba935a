#pragma once

#include "smudge/services/StoredListEntries.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace smudge {

class IStorage;
class SnapshotSummary;

// The gallery list as the store holds it, read so that damage costs as little as possible: a
// damaged entry is left out (and logged), the others stay; a list that cannot be read at all is
// kept aside under a key of its own and the list is rebuilt from the snapshot records.
//
// An open list reads its entries in order, only as far as it is looked at, so a gallery of
// thousands of pictures opens as fast as one of a few. A damaged entry is left out when it is
// reached, which shortens the list by one.
class SnapshotSummaryList final {
public:
    // The whole list, newest first; empty when there is none.
    static std::vector<std::shared_ptr<SnapshotSummary>> read(IStorage& storage);

    // The key under which an unreadable list is kept: the list's key, "unreadable" and a stamp.
    static bool isKeptAsideKey(const std::string& key);

    // Finds where the stored entries stand, reading none of them yet.
    explicit SnapshotSummaryList(IStorage& storage);

    // The entries read, and those not read yet.
    std::size_t size() const { return read_.size() + (stored_.size() - next_); }
    // Reads on until `count` entries are read, or every one is.
    void readUpTo(std::size_t count);
    // One entry read already (within the count last given to readUpTo).
    const std::shared_ptr<SnapshotSummary>& at(std::size_t index) const { return read_.at(index); }
    // Every entry, read: the list as it is to be stored again.
    std::vector<std::shared_ptr<SnapshotSummary>>& all();

private:
    static std::vector<std::shared_ptr<SnapshotSummary>> rebuild(IStorage& storage);

    StoredListEntries stored_;
    std::size_t next_ = 0;  // the first stored entry not read yet
    std::vector<std::shared_ptr<SnapshotSummary>> read_;
};

}  // namespace smudge
