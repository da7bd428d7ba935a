/*
 * Splits the list's text into spans once, at construction, and runs the reader on an element each
 * time it is asked for.
 */
#include "smudge/storage/StoredListEntries.h"

namespace smudge {

StoredListEntries::StoredListEntries(std::string text, Reader reader)
    : text_(std::make_shared<const std::string>(std::move(text))),
      spans_(StoredValueJson::splitList(*text_)),
      reader_(std::move(reader)) {}

StoredValue StoredListEntries::read(std::size_t index) const { return reader_(text(index)); }

std::string_view StoredListEntries::text(std::size_t index) const {
    const auto& span = spans_.at(index);
    // A view into the shared text, valid only while that lives.
    return std::string_view(*text_).substr(span.offset, span.length);
}

}  // namespace smudge
