#pragma once

#include "kestrel/dialogs/IDialog.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace kestrel {

// Presents dialogs over every screen, dimmed behind them, and disposes each when it closes.
class IDialogService {
public:
    virtual ~IDialogService() = default;

    // Shows or hides the whole dialog layer; presented dialogs stay presented.
    virtual void setContainerVisible(bool visible) = 0;

    // heightPercent caps the panel's height as a fraction of the device height on a tablet; a
    // phone allows 0.1 more. Returns the dialog, so that the caller can subscribe at once.
    template <class D>
    std::shared_ptr<D> presentDialog(std::shared_ptr<D> dialog, std::uint32_t backgroundColor = 0x000000,
                                     double backgroundAlpha = 0.4, bool animated = true,
                                     double heightPercent = 0.36, bool closeOnTapOutside = false) {
        static_assert(std::is_base_of_v<IDialog, D>, "presentDialog needs a dialog");
        present(dialog, backgroundColor, backgroundAlpha, animated, heightPercent, closeOnTapOutside);
        return dialog;
    }

    virtual void present(const std::shared_ptr<IDialog>& dialog, std::uint32_t backgroundColor,
                         double backgroundAlpha, bool animated, double heightPercent,
                         bool closeOnTapOutside) = 0;
};

}  // namespace kestrel
