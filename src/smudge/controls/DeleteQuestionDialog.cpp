/*
 * Builds the delete question on a library clip and lays the picture over the clip's "thumbnail"
 * child.
 */
#include "smudge/controls/DeleteQuestionDialog.h"

#include "assets/Library.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "kestrel/Kestrel.h"

namespace smudge {

void showPictureInPlace(display::DisplayObjectContainer& panel,
                        std::shared_ptr<display::BitmapData> picture) {
    auto place = panel.getChildByName("thumbnail");
    // A picture without width would make the scale below a division by zero; the panel is then
    // left as it was.
    if (!place || !picture || picture->width() <= 0) return;
    auto shown = std::make_shared<display::Bitmap>(std::move(picture), true);
    // One factor serves both directions: a place 200 wide and a picture 400 wide give 0.5, and the
    // height follows the picture's own proportions, not the place's.
    shown->setScale(place->width() / shown->width());
    shown->setPosition(place->x(), place->y());
    panel.addChild(shown);
}

DeleteQuestionDialog::DeleteQuestionDialog(std::shared_ptr<display::BitmapData> thumbnail)
    : Dialog(kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("DeletePictureQuestion"),
             std::nullopt, "Sí", "No", "¿Borramos este cuadro?") {
    showPictureInPlace(*view(), std::move(thumbnail));
}

}  // namespace smudge
