#pragma once

#include "smudge/storage/Record.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace smudge {

// One value of the object storage: null, a text, a 64-bit float, a 32-bit integer, a Boolean, a
// list of values or a record. Records are shared, not copied, by copies of the value.
class StoredValue {
public:
    using List = std::vector<StoredValue>;

    StoredValue() = default;
    StoredValue(std::nullptr_t) {}
    StoredValue(std::string text) : value_(std::move(text)) {}
    StoredValue(const char* text) : value_(std::string(text)) {}
    StoredValue(double number) : value_(number) {}
    StoredValue(std::int32_t integer) : value_(integer) {}
    StoredValue(bool boolean) : value_(boolean) {}
    StoredValue(List list) : value_(std::move(list)) {}
    // A null record is the null value.
    template <std::derived_from<Record> T>
    StoredValue(std::shared_ptr<T> record) {
        if (record) value_ = std::shared_ptr<Record>(std::move(record));
    }
    template <std::derived_from<Record> T>
    StoredValue(const std::vector<std::shared_ptr<T>>& records) {
        List list;
        list.reserve(records.size());
        for (const auto& record : records) list.emplace_back(record);
        value_ = std::move(list);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    // A 64-bit float, or an integer as one.
    std::optional<double> number() const;
    std::optional<std::int32_t> integer() const;
    std::optional<bool> boolean() const;
    const List* list() const { return std::get_if<List>(&value_); }
    std::shared_ptr<Record> record() const;

    // The record as a T, or null when the value is no record of that type.
    template <std::derived_from<Record> T>
    std::shared_ptr<T> record() const {
        return std::dynamic_pointer_cast<T>(record());
    }
    // The records of type T in a list, in order, leaving out anything else; empty when the value
    // is no list, so that an absent list reads as an empty one.
    template <std::derived_from<Record> T>
    std::vector<std::shared_ptr<T>> records() const {
        std::vector<std::shared_ptr<T>> out;
        if (const List* items = list()) {
            for (const auto& item : *items) {
                if (auto r = item.record<T>()) out.push_back(std::move(r));
            }
        }
        return out;
    }

private:
    std::variant<std::monostate, std::string, double, std::int32_t, bool, List, std::shared_ptr<Record>>
        value_;
};

}  // namespace smudge
