#pragma once

#include "display/DisplayObject.h"
#include "display/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace display {

// Hands every pointer event of one type on one display object to a handler, for as long as both
// live. The listener that the object holds shares a link with the binding, so a binding that
// outlives its object knows it and leaves it alone, and an object that outlives the binding
// stops calling it.
class PointerBinding {
public:
    using Handler = std::function<void(display::PointerEvent&)>;

    PointerBinding(display::DisplayObject& target, const std::string& eventType, Handler handler)
        : target_(&target), handler_(std::move(handler)) {
        auto link = std::make_shared<Link>(Link{this});
        link_ = link;
        listenerId_ = target.addEventListener(eventType, [link](display::Event& event) {
            auto* pointer = dynamic_cast<display::PointerEvent*>(&event);
            if (pointer && link->binding) link->binding->handler_(*pointer);
        });
    }

    ~PointerBinding() {
        if (auto link = link_.lock()) {
            link->binding = nullptr;
            target_->removeEventListener(listenerId_);
        }
    }

    PointerBinding(const PointerBinding&) = delete;
    PointerBinding& operator=(const PointerBinding&) = delete;

    // The object listened to; null once it has been destroyed.
    display::DisplayObject* target() const { return link_.expired() ? nullptr : target_; }

private:
    struct Link {
        PointerBinding* binding;  // null once the binding is gone
    };

    display::DisplayObject* target_;  // valid while link_ lives: the target owns the listener
    Handler handler_;
    std::weak_ptr<Link> link_;
    display::ListenerId listenerId_ = 0;
};

}  // namespace display
