/*
 * Looks things up in two maps, alias to factory and exact runtime class to alias; an unknown key
 * gives null and adds nothing.
 */
#include "smudge/storage/RecordAliases.h"

namespace smudge {

std::shared_ptr<Record> RecordAliases::create(const std::string& alias) const {
    auto it = factories_.find(alias);
    return it == factories_.end() ? nullptr : it->second();
}

const std::string* RecordAliases::aliasOf(const Record& record) const {
    auto it = aliases_.find(std::type_index(typeid(record)));
    return it == aliases_.end() ? nullptr : &it->second;
}

}  // namespace smudge
