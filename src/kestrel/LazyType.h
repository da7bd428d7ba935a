#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

namespace kestrel {

// The holder of a singleton registration: it builds its class at the first request, checks the
// object against the contract it was registered for and keeps it from then on.
class LazyType final {
public:
    // Builds a new object and gives it as its contract, or null when it does not satisfy it.
    using Builder = std::function<std::shared_ptr<void>()>;

    LazyType(std::type_index type, std::optional<std::type_index> contract, Builder build);

    template <class T, class Contract = T>
    static std::shared_ptr<LazyType> of();

    std::type_index type() const { return type_; }
    const std::optional<std::type_index>& contract() const { return contract_; }

    // The kept object, pointing at its contract (or at the class itself without one). A build
    // whose object fails the contract throws and keeps nothing, so the next request tries again.
    std::shared_ptr<void> value();

private:
    std::type_index type_;
    std::optional<std::type_index> contract_;
    Builder build_;
    std::shared_ptr<void> value_;
};

// The object as a `To`, or null when it is not one.
template <class To, class From>
std::shared_ptr<To> castService(const std::shared_ptr<From>& object) {
    if constexpr (std::is_convertible_v<From*, To*>) {
        return object;
    } else if constexpr (std::is_polymorphic_v<From>) {
        return std::dynamic_pointer_cast<To>(object);
    } else {
        return nullptr;
    }
}

template <class T, class Contract>
std::shared_ptr<LazyType> LazyType::of() {
    static_assert(std::is_class_v<Contract>, "type parameter must be a Class type or an Interface");
    static_assert(std::is_default_constructible_v<T>,
                  "a singleton class must be constructible without arguments");
    std::optional<std::type_index> contract;
    if constexpr (!std::is_same_v<T, Contract>) contract = typeid(Contract);
    return std::make_shared<LazyType>(typeid(T), contract, [] {
        return std::shared_ptr<void>(castService<Contract>(std::make_shared<T>()));
    });
}

}  // namespace kestrel
