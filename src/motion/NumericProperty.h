#pragma once

#include <functional>
#include <memory>
#include <type_traits>

namespace motion {

// The address that identifies an object whichever of its bases points at it, so that
// killTweensOf(this) in a class with several bases finds the tweens made with its shared_ptr.
template <typename T>
const void* identityOf(const T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return object ? dynamic_cast<const void*>(object) : nullptr;
    } else {
        return object;
    }
}

// A number of some shared object, reached through a getter and a setter (a sound channel's
// volume). The owner is held weakly: once it is gone, its tweens end quietly and the getter and
// setter are no longer called, so they may capture a plain pointer to it.
class NumericProperty {
public:
    template <typename T>
    NumericProperty(const std::shared_ptr<T>& owner, std::function<double()> get,
                    std::function<void(double)> set)
        : owner_(owner), key_(identityOf(owner.get())), get_(std::move(get)), set_(std::move(set)) {}

    const std::weak_ptr<const void>& owner() const { return owner_; }
    const void* key() const { return key_; }
    double get() const { return get_(); }
    void set(double v) const { set_(v); }

private:
    std::weak_ptr<const void> owner_;
    const void* key_;
    std::function<double()> get_;
    std::function<void(double)> set_;
};

}  // namespace motion
