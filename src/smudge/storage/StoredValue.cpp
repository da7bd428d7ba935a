/*
 * Reads the variant behind a stored value one alternative at a time; a kind that does not match
 * gives an empty optional or a null pointer, never an exception.
 */
#include "smudge/storage/StoredValue.h"

namespace smudge {

std::optional<double> StoredValue::number() const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    // A double holds every 32-bit integer exactly, so nothing is lost.
    if (const auto* i = std::get_if<std::int32_t>(&value_)) return double(*i);
    return std::nullopt;
}

std::optional<std::int32_t> StoredValue::integer() const {
    if (const auto* i = std::get_if<std::int32_t>(&value_)) return *i;
    return std::nullopt;
}

std::optional<bool> StoredValue::boolean() const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    return std::nullopt;
}

std::shared_ptr<Record> StoredValue::record() const {
    if (const auto* r = std::get_if<std::shared_ptr<Record>>(&value_)) return *r;
    return nullptr;
}

}  // namespace smudge
