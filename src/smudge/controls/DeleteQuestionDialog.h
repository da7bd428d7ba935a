#pragma once

#include "kestrel/dialogs/Dialog.h"

#include <memory>

namespace display {
class BitmapData;
class DisplayObjectContainer;
}  // namespace display

namespace smudge {

// Shows a picture in the place its panel keeps for it (the child "thumbnail"), filling it, above
// everything else in the panel.
void showPictureInPlace(display::DisplayObjectContainer& panel, std::shared_ptr<display::BitmapData> picture);

// Asks before a picture and its files go: the picture itself, "Sí" and "No". "Sí" answers OK.
class DeleteQuestionDialog final : public kestrel::Dialog {
public:
    explicit DeleteQuestionDialog(std::shared_ptr<display::BitmapData> thumbnail);
};

}  // namespace smudge
