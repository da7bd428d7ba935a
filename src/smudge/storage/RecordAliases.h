#pragma once

#include "smudge/storage/Record.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace smudge {

// The class aliases under which the object storage keeps records. The alias is the stored name
// of a record's class, so it must never change once records have been saved under it.
class RecordAliases {
public:
    // Registering an alias or a class again replaces the earlier registration.
    template <std::derived_from<Record> T>
    RecordAliases& registerClassAlias(const std::string& alias) {
        factories_[alias] = [] { return std::shared_ptr<Record>(std::make_shared<T>()); };
        aliases_[std::type_index(typeid(T))] = alias;
        return *this;
    }

    // A new empty record of the class registered under `alias`, or null when there is none.
    std::shared_ptr<Record> create(const std::string& alias) const;
    // The alias of the record's own class, or null when that class was never registered.
    const std::string* aliasOf(const Record& record) const;

private:
    std::unordered_map<std::string, std::function<std::shared_ptr<Record>()>> factories_;
    std::unordered_map<std::type_index, std::string> aliases_;
};

}  // namespace smudge
