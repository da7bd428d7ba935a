#pragma once

#include "kestrel/ILocator.h"

#include <unordered_map>
#include <variant>

namespace kestrel {

// The one locator of the app, created by Kestrel::init. Entries are added or replaced, never
// removed; the locator never disposes what it hands out.
class Locator final : public ILocator {
public:
    Locator() = default;

protected:
    ILocator& addConstant(std::type_index key, std::shared_ptr<void> value,
                          std::shared_ptr<void> asKey) override;
    ILocator& addType(std::type_index key, std::function<std::shared_ptr<void>()> make) override;
    ILocator& addSingleton(std::type_index key, std::shared_ptr<LazyType> holder) override;
    std::shared_ptr<void> find(std::type_index key) override;

private:
    struct Constant {
        std::shared_ptr<void> value;  // kept for the whole run, usable or not
        std::shared_ptr<void> asKey;  // null when the value is not of its key type
    };
    struct Type {
        std::function<std::shared_ptr<void>()> make;
    };
    using Entry = std::variant<Constant, Type, std::shared_ptr<LazyType>>;

    std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace kestrel
