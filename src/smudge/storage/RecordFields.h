#pragma once

#include "smudge/storage/Record.h"
#include "smudge/storage/StoredValue.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace smudge {

// The visitor that a record lists its fields to. The storage has one that writes each field out
// and one that assigns the stored value to it; a field that a stored record lacks keeps the value
// the record was constructed with.
class RecordFields {
public:
    virtual ~RecordFields() = default;

    virtual void field(const char* name, std::string& value) = 0;
    virtual void field(const char* name, std::optional<std::string>& value) = 0;  // nullopt is null
    virtual void field(const char* name, double& value) = 0;                      // NaN is stored as null
    virtual void field(const char* name, std::int32_t& value) = 0;
    virtual void field(const char* name, bool& value) = 0;

    template <std::derived_from<Record> T>
    void field(const char* name, std::vector<std::shared_ptr<T>>& records);

protected:
    virtual bool reading() const = 0;
    // Writing: stores `values`. Reading: fills `values` and returns false when the field is absent.
    virtual bool list(const char* name, StoredValue::List& values) = 0;
};

template <std::derived_from<Record> T>
void RecordFields::field(const char* name, std::vector<std::shared_ptr<T>>& records) {
    StoredValue::List values;
    if (!reading()) {
        values.reserve(records.size());
        for (const auto& record : records) values.emplace_back(record);
        list(name, values);
        return;
    }
    if (!list(name, values)) return;
    std::vector<std::shared_ptr<T>> read;
    read.reserve(values.size());
    for (const auto& value : values) {
        auto record = value.record<T>();
        if (!record)
            throw std::runtime_error(std::string("list field holds a value of another type: ") + name);
        read.push_back(std::move(record));
    }
    records = std::move(read);
}

}  // namespace smudge
