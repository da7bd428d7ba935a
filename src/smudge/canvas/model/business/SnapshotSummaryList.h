#pragma once

#include "smudge/storage/StoredListEntries.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace smudge {

class IStorage;
class SnapshotSummary;

// The gallery list as the store holds it, read so that damage costs as little as possible: a
// damaged entry is made again from the record it names when that record reads, and is otherwise
// kept aside (with every other such entry, under a key of its own) and left out, so the next
// save of the list loses nothing; a list that cannot be read at all is kept aside under a key
// of its own and the list is rebuilt from the snapshot records.
//
// An open list reads its entries in order, only as far as it is looked at, so a gallery of
// thousands of pictures opens as fast as one of a few. A damaged entry left out when it is
// reached shortens the list by one.
class SnapshotSummaryList final {
public:
    // The whole list, newest first; empty when there is none.
    static std::vector<std::shared_ptr<SnapshotSummary>> read(IStorage& storage);

    // The keys under which an unreadable list is kept (the list's key, "unreadable" and a stamp)
    // and the entries that could not be read (`UnreadableEntriesKey`).
    static bool isKeptAsideKey(const std::string& key);
    // A list of the texts of unreadable entries, each kept once, as it was stored.
    static constexpr const char* UnreadableEntriesKey = "snapshotSummaryList.unreadable.entries";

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
    // The entry made again from its record, or null once it is kept aside.
    std::shared_ptr<SnapshotSummary> recover(std::string_view entry);
    void keepAside(std::string_view entry);

    IStorage* storage_;  // outlives the list
    StoredListEntries stored_;
    std::size_t next_ = 0;  // the first stored entry not read yet
    std::vector<std::shared_ptr<SnapshotSummary>> read_;
};

}  // namespace smudge
