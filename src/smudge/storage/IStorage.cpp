/*
 * Reads a whole list on top of getListEntries, turning each entry that throws into a count in
 * dropped, so the others still come back in order.
 */
#include "smudge/storage/IStorage.h"

#include <exception>

namespace smudge {

IStorage::ListRead IStorage::getList(const std::string& key) {
    auto stored = getListEntries(key);
    ListRead read;
    read.unreadable = stored.unreadable;
    read.entries.reserve(stored.entries.size());
    for (std::size_t i = 0; i < stored.entries.size(); ++i) {
        try {
            read.entries.push_back(stored.entries.read(i));
        } catch (const std::exception&) {
            ++read.dropped;
        }
    }
    return read;
}

}  // namespace smudge
