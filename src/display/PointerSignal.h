#pragma once

#include "display/DisplayObject.h"
#include "display/Event.h"
#include "display/PointerBinding.h"
#include "signals/Signal.h"

#include <string>

namespace display {

// A signal bound to a display object's taps: every click on the object (or on a child of it, as
// clicks bubble) is dispatched with its pointer event. It may be made in the object's own
// constructor and may outlive the object.
class PointerSignal final : public signals::Signal<display::PointerEvent&> {
public:
    explicit PointerSignal(display::DisplayObject& target,
                           const std::string& eventType = display::EventType::Click)
        : binding_(target, eventType, [this](display::PointerEvent& event) { dispatch(event); }) {}

    // The object whose taps are dispatched; null once it has been destroyed.
    display::DisplayObject* target() const { return binding_.target(); }

private:
    PointerBinding binding_;
};

}  // namespace display
