#pragma once

#include "kestrel/LazyType.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace kestrel {

// The app's registry of services, looked up by the interface (or class) they are registered for.
// Every registration returns the locator, so that registrations chain. A key must be a class or
// an interface; the compiler refuses anything else.
class ILocator {
public:
    virtual ~ILocator() = default;

    // `value` itself answers every lookup of Key. It is not checked against Key until a lookup.
    template <class Key, class T>
    ILocator& RegisterConstant(std::shared_ptr<T> value) {
        requireKey<Key>();
        auto asKey = std::shared_ptr<void>(castService<Key>(value));
        return addConstant(typeid(Key), std::shared_ptr<void>(std::move(value)), std::move(asKey));
    }

    // A new T, built without arguments, answers every lookup of Contract (T itself when omitted).
    template <class T, class Contract = T>
    ILocator& Register() {
        requireKey<Contract>();
        static_assert(std::is_convertible_v<T*, Contract*>, "type must implement contract");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered class must be constructible without arguments");
        return addType(typeid(Contract), [] {
            return std::shared_ptr<void>(std::shared_ptr<Contract>(std::make_shared<T>()));
        });
    }

    // One T, built at the first lookup of Contract (T itself when omitted) and kept afterwards.
    template <class T, class Contract = T>
    ILocator& RegisterSingleton() {
        requireKey<Contract>();
        return addSingleton(typeid(Contract), LazyType::of<T, Contract>());
    }

    template <class Key>
    std::shared_ptr<Key> GetService() {
        requireKey<Key>();
        return std::static_pointer_cast<Key>(find(typeid(Key)));
    }

protected:
    // The pointers given and returned point at the key's part of the object.
    virtual ILocator& addConstant(std::type_index key, std::shared_ptr<void> value,
                                  std::shared_ptr<void> asKey) = 0;
    virtual ILocator& addType(std::type_index key, std::function<std::shared_ptr<void>()> make) = 0;
    virtual ILocator& addSingleton(std::type_index key, std::shared_ptr<LazyType> holder) = 0;
    virtual std::shared_ptr<void> find(std::type_index key) = 0;

private:
    template <class Key>
    static constexpr void requireKey() {
        static_assert(std::is_class_v<Key>, "type parameter must be a Class type or an Interface");
    }
};

}  // namespace kestrel
