#pragma once

#include "display/DisplayObject.h"
#include "display/Event.h"
#include "display/PointerBinding.h"
#include "signals/Signal.h"

#include <string>

namespace display {

// A signal bound to a display object's taps that dispatches a fixed value instead of the pointer
// event: a menu tile's screen class, a tool itself. The value is held for the life of the signal,
// so a signal kept by its own target must not hold a shared_ptr to it (use a plain pointer).
template <typename T>
class MappedPointerSignal final : public signals::Signal<T> {
public:
    MappedPointerSignal(display::DisplayObject& target, T value,
                        const std::string& eventType = display::EventType::Click)
        : value_(std::move(value)),
          binding_(target, eventType, [this](display::PointerEvent&) { this->dispatch(value_); }) {}

    const T& value() const { return value_; }
    // The object whose taps are dispatched; null once it has been destroyed.
    display::DisplayObject* target() const { return binding_.target(); }

private:
    T value_;
    PointerBinding binding_;
};

}  // namespace display
