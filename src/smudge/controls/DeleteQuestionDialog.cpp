/*
 * Builds the question from a library clip and lays the picture over the clip's "thumbnail" child.
 * The placing is a free function because it needs only a panel and a picture, and other dialogs
 * can use it too.
 */
#include "smudge/controls/DeleteQuestionDialog.h"

#include "assets/Library.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/FitArea.h"
#include "display/MovieClip.h"
#include "kestrel/Kestrel.h"
#include "smudge/utils/ShapeUtil.h"
#include "text/Translation.h"

namespace smudge {

void showPictureInPlace(display::DisplayObjectContainer& panel,
                        std::shared_ptr<display::BitmapData> picture) {
    auto place = panel.getChildByName("thumbnail");
    // Without a place or a picture with some width the panel stays as it was drawn.
    if (!place || !picture || picture->width() <= 0) return;
    // A picture of another shape than its place (from a wider phone) fills it, centred, cut at its
    // edges, as the gallery shows it.
    const display::Rect area = place->getBounds(&panel);
    auto shown = std::make_shared<display::Bitmap>(std::move(picture), true);
    // The larger of the two ratios wins: a 100 x 100 picture in a 200 x 100 place is scaled by 2
    // to 200 x 200, and 50 is cut off above and below.
    const auto cover =
        display::FitArea::place(shown->getBounds(shown.get()), area, display::ScaleMode::ProportionalOutside,
                                display::HorizontalAlign::Center, display::VerticalAlign::Middle);
    shown->setScaleX(cover.scaleX);
    shown->setScaleY(cover.scaleY);
    shown->setPosition(cover.x, cover.y);
    // The mask has the place's rectangle in the panel's coordinates, so it is added to the panel,
    // beside the picture.
    auto edges = ShapeUtil::GetRectangleSprite(area.width, area.height, 0x000000, area.x, area.y);
    panel.addChild(edges);
    shown->setMask(edges);
    panel.addChild(shown);
}

DeleteQuestionDialog::DeleteQuestionDialog(std::shared_ptr<display::BitmapData> thumbnail)
    : Dialog(kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip("DeletePictureQuestion"),
             std::nullopt, text::tr("Sí"), text::tr("No"), text::tr("¿Borramos este cuadro?")) {
    showPictureInPlace(*view(), std::move(thumbnail));
}

}  // namespace smudge
