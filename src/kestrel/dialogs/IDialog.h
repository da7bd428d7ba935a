#pragma once

#include "signals/Signal.h"

#include <optional>
#include <string>

namespace kestrel {

// A panel presented over every screen that answers once and then closes.
class IDialog {
public:
    virtual ~IDialog() = default;

    // True for OK, false for cancel; the typed text of an OK answer when the panel takes one.
    virtual signals::Signal<bool, std::optional<std::string>>& onResult() = 0;
    // The dialog is to close; the dialog service then removes and disposes it.
    virtual signals::Signal<>& onClose() = 0;

    virtual const std::optional<std::string>& okText() const = 0;
    virtual const std::optional<std::string>& cancelText() const = 0;
    virtual const std::optional<std::string>& message() const = 0;
    virtual const std::optional<std::string>& title() const = 0;
};

}  // namespace kestrel
