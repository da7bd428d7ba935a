/*
 * Resolves a service by its type key from one map of entries. A constant hands out the pointer
 * stored with it, a factory runs again at each lookup, and a lazy holder is asked for its value.
 * Constants refuse a key already in use, while factories and lazy holders replace whatever stands
 * under it, a constant included.
 */
#include "kestrel/Locator.h"

#include <stdexcept>

namespace kestrel {

ILocator& Locator::addConstant(std::type_index key, std::shared_ptr<void> value,
                               std::shared_ptr<void> asKey) {
    if (entries_.contains(key)) throw std::invalid_argument("type is already registered");
    entries_.emplace(key, Constant{std::move(value), std::move(asKey)});
    return *this;
}

ILocator& Locator::addType(std::type_index key, std::function<std::shared_ptr<void>()> make) {
    entries_.insert_or_assign(key, Type{std::move(make)});
    return *this;
}

ILocator& Locator::addSingleton(std::type_index key, std::shared_ptr<LazyType> holder) {
    entries_.insert_or_assign(key, std::move(holder));
    return *this;
}

std::shared_ptr<void> Locator::find(std::type_index key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) throw std::runtime_error("Type not registered");
    // Copies, so that a constructor that looks up or registers other services cannot pull the
    // entry from under us.
    Entry entry = it->second;
    // A constant whose asKey is null matches none of the three cases and ends at the throw below.
    if (auto* constant = std::get_if<Constant>(&entry); constant && constant->asKey) return constant->asKey;
    if (auto* type = std::get_if<Type>(&entry)) return type->make();
    if (auto* lazy = std::get_if<std::shared_ptr<LazyType>>(&entry)) return (*lazy)->value();
    throw std::runtime_error(
        "type is registered but something wrong happened. If you got to this Error, you should probably not "
        "be "
        "using this class :(");
}

}  // namespace kestrel
