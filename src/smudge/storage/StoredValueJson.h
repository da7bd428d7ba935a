#pragma once

#include "smudge/storage/RecordAliases.h"
#include "smudge/storage/StoredValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace smudge {

// The stored text of a value: JSON, where a record is an object holding its class alias under
// "$alias" and its fields by name, and a list is an array.
class StoredValueJson final {
public:
    // Throws std::logic_error for a record whose class has no alias.
    static std::string write(const StoredValue& value, const RecordAliases& aliases);
    // Throws std::runtime_error (or a JSON parse error, also a std::exception) for damaged text,
    // for an alias nobody registered and for a field of the wrong kind.
    static StoredValue read(std::string_view text, const RecordAliases& aliases);

    // One text field of a stored record that cannot be read back as a whole (another field of
    // the wrong kind, an alias nobody knows); none when the text holds no such field.
    static std::optional<std::string> textField(std::string_view text, const char* field);

    // Where one entry of a stored list stands in its text.
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    // Where each entry of a stored list stands, found without reading the entries: they are
    // read one by one, so that a damaged entry costs only itself. Throws std::runtime_error when
    // the text holds no list at all (not an array, cut short, followed by more).
    static std::vector<Span> splitList(std::string_view text);
};

}  // namespace smudge
