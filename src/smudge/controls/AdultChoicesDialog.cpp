/*
 * Opens a dialog on a library clip and binds its two buttons, so that a click sends the button's
 * choice through chosen and then signals onClose. A button the clip lacks is skipped.
 */
#include "smudge/controls/AdultChoicesDialog.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "kestrel/Kestrel.h"

namespace smudge {

AdultChoicesDialog::AdultChoicesDialog()
    : Dialog(kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("PictureForAdultsDialog"),
             std::nullopt) {
    for (const auto& [button, choice] :
         {std::pair{"printButton", PrintChoice}, std::pair{"fileButton", FileChoice}}) {
        auto target = view()->getChildByName(button);
        if (!target) continue;
        taps_.push_back(std::make_unique<display::PointerBinding>(
            *target, display::EventType::Click, [this, choice = std::string(choice)](display::PointerEvent&) {
                // The choice goes out before the close signal, because dispose drops the
                // subscribers of chosen.
                chosen.dispatch(choice);
                onClose().dispatch();
            }));
    }
}

void AdultChoicesDialog::dispose() {
    taps_.clear();
    chosen.unsubscribeAll();
    Dialog::dispose();
}

}  // namespace smudge
