#pragma once

#include <cstddef>
#include <filesystem>

namespace smudge {

class SqliteDatabase;

// Reads what can still be read from a damaged store file, row by row, so that one bad page
// costs only the records on it.
class StoreSalvage final {
public:
    // Copies every readable row of `damaged` (a store file moved aside) into `fresh`, keeping
    // what `fresh` holds already under the same key. The number of rows copied; 0 when nothing
    // could be read or written.
    static std::size_t copy(const std::filesystem::path& damaged, const SqliteDatabase& fresh);
};

}  // namespace smudge
