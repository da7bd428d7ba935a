/*
 * Produces the large bitmap of a saved picture by trying its screen's painter first and falling
 * back to the stored JPEG. Both ways aim at LongSide pixels and take their size from a long side,
 * so a caller need not know which one was used.
 */
#include "smudge/services/PrintQualityPicture.h"

#include "display/BitmapData.h"
#include "display/Geometry.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/IStorage.h"
#include "smudge/services/PrintRenderers.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <stdexcept>

namespace smudge {

std::shared_ptr<display::BitmapData> PrintQualityPicture::of(IStorage& storage,
                                                             const SnapshotSummary& summary) {
    const auto record = storage.getObject(summary.id).record<Snapshot>();
    if (!record) throw std::runtime_error("No stored picture under " + summary.id);
    try {
        // A null result, for a screen without a painter or a record it does not draw, falls
        // through to the JPEG just as an exception does.
        if (auto drawn = PrintRenderers::render(summary.screen, *record, LongSide)) return drawn;
    } catch (const std::exception& error) {
        // The JPEG still holds the whole picture.
        kestrel::Log::line(std::string("Picture not drawn at print size: ") + error.what());
    }
    // This stands outside the try block, so an exception from reading the JPEG reaches the caller.
    return scaledUp(*BitmapDataUtil::getFromImageFile(Constants::ContentFolder, record->picture), LongSide);
}

std::shared_ptr<display::BitmapData> PrintQualityPicture::scaledUp(const display::BitmapData& picture,
                                                                   int longSide) {
    const auto size = PrintRenderers::sizeFor(picture.width(), picture.height(), longSide);
    auto scaled = std::make_shared<display::BitmapData>(size.width, size.height, false, 0xFFFFFFFF);
    // Each axis gets its own factor, taken from the rounded size, so the picture fills the bitmap
    // to its edges. A picture of 1024 x 768 becomes 2480 x 1860, a factor of 2.421875 both ways;
    // other sizes may differ slightly between the axes.
    const auto matrix = display::Matrix::scaling(double(size.width) / picture.width(),
                                                 double(size.height) / picture.height());
    scaled->draw(picture, &matrix, display::BlendMode::Normal, true);
    return scaled;
}

}  // namespace smudge
