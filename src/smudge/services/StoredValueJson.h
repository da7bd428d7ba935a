#pragma once

#include "smudge/services/RecordAliases.h"
#include "smudge/services/StoredValue.h"

#include <string>

namespace smudge {

// The stored text of a value: JSON, where a record is an object holding its class alias under
// "$alias" and its fields by name, and a list is an array.
class StoredValueJson final {
public:
    // Throws std::logic_error for a record whose class has no alias.
    static std::string write(const StoredValue& value, const RecordAliases& aliases);
    // Throws std::runtime_error (or a JSON parse error, also a std::exception) for damaged text,
    // for an alias nobody registered and for a field of the wrong kind.
    static StoredValue read(const std::string& text, const RecordAliases& aliases);
    // The entries of a stored list, leaving out (and counting in `dropped`) each one that cannot
    // be read back. Throws like read when the text holds no list at all.
    static StoredValue::List readList(const std::string& text, const RecordAliases& aliases,
                                      std::size_t& dropped);
};

}  // namespace smudge
