#pragma once

#include "smudge/storage/StoredValue.h"
#include "smudge/storage/StoredValueJson.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace smudge {

// The entries of a stored list as they are stored, each read back only when asked for. Finding
// where every entry stands costs a small part of reading them all, so a list of thousands
// opens at once and is read as far as it is looked at.
class StoredListEntries final {
public:
    using Reader = std::function<StoredValue(std::string_view)>;

    // An empty list.
    StoredListEntries() = default;
    // Throws std::runtime_error when the text holds no list at all.
    StoredListEntries(std::string text, Reader reader);

    std::size_t size() const { return spans_.size(); }
    // Throws a std::exception for an entry that cannot be read back.
    StoredValue read(std::size_t index) const;
    // The entry as it is stored.
    std::string_view text(std::size_t index) const;

private:
    std::shared_ptr<const std::string> text_;
    std::vector<StoredValueJson::Span> spans_;
    Reader reader_;
};

}  // namespace smudge
