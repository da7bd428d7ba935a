#include "smudge/controls/GalleryItem.h"

#include "assets/Library.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/MovieClip.h"
#include "display/Shape.h"
#include "kestrel/Device.h"
#include "kestrel/Kestrel.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/SavedPixels.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/IStorage.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/ShapeUtil.h"

#include <array>

namespace smudge {
namespace {

struct PainterIcon {
    const char* screen;  // as the gallery list stores it
    const char* asset;
    double width;  // design pixels
};

// The faces are drawn at different sizes within their clips; these widths make them look alike.
constexpr std::array<PainterIcon, 5> Icons{{
    {"CollageScreen", "CollageAnimation", 30},
    {"SplatterScreen", "SplatterAnimation", 30},
    {"BloomScreen", "BloomAnimation", 40},
    {"PosterScreen", "PosterAnimation", 34},
    {"FreeScreen", "FreeAnimation", 30},
}};

constexpr double IconGap = 7;  // design pixels between the thumbnail and the face

// A thumbnail of another shape than the slot's lies whole on what its painter's canvas shows
// around it: the paper of a painted picture, the background of parts placed on one.
BitmapDataUtil::Margin marginOf(const SnapshotSummary& summary) {
    if (summary.screen == "SplatterScreen") return {0xFF000000 | Constants::SplatterPaperColor};
    if (summary.screen == "PosterScreen" || summary.screen == "FreeScreen") return {0xFFFFFFFF};
    return BitmapDataUtil::EdgeColours;
}

}  // namespace

GalleryItem::GalleryItem(std::shared_ptr<SnapshotSummary> summary) : summary_(std::move(summary)) {
    const display::Rect bounds = SnapshotManager::thumbnailBounds();
    placeholder_ = ShapeUtil::GetRectangle(bounds.width, bounds.height, 0xFFFFFF, PlaceholderAlpha);
    addChild(placeholder_);
    showName();
}

// Called again from dispose, when summary_ is gone, to clear the name.
void GalleryItem::showName() { setName(summary_ ? summary_->name : std::string()); }

void GalleryItem::load() {
    if (loaded_ || !summary_) return;
    // Set before reading, so a picture that cannot be read is tried once and not on every call.
    loaded_ = true;
    bitmapData_ = readThumbnail();
    if (bitmapData_) {
        thumbnail_ = std::make_shared<display::Bitmap>(bitmapData_, true);
        // Taken off only when there are pixels to show; the member still holds it, so unload can
        // put it back.
        removeChild(*placeholder_);
        addChild(thumbnail_);
    }
    showIcon();
}

std::shared_ptr<display::BitmapData> GalleryItem::readThumbnail() const {
    const display::Rect slot = SnapshotManager::thumbnailBounds();
    const int width = int(slot.width), height = int(slot.height);
    const BitmapDataUtil::Margin margin = marginOf(*summary_);
    if (auto thumbnail = SavedPixels::readRaw(Constants::ThumbnailFolder, summary_->thumbnail, slot, width,
                                              height, margin))
        return thumbnail;
    // The picture itself, made small: a thumbnail lost, or saved on a screen of another size
    // before thumbnails said their size. Without it the place stays translucent.
    auto storage = kestrel::Kestrel::locator()->GetService<IStorage>();
    auto record = storage ? storage->getObject(summary_->id).record<Snapshot>() : nullptr;
    if (!record) return nullptr;
    kestrel::Log::line("Thumbnail of " + summary_->id + " made from its JPEG");
    return SavedPixels::readPicture(record->picture, width, height, margin);
}

void GalleryItem::showIcon() {
    const PainterIcon* icon = nullptr;
    for (const auto& candidate : Icons)
        if (summary_->screen == candidate.screen) icon = &candidate;
    // A screen name that is not in the table leaves the item without an icon.
    if (!icon) return;
    using kestrel::Device;
    const display::Rect bounds = SnapshotManager::thumbnailBounds();
    icon_ = kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip(icon->asset);
    icon_->gotoAndStop(1);
    // Measured after frame 1 is chosen, since the width may differ between frames. A design width
    // of 30 at a device factor of 2, on a clip 120 wide, gives a scale of 0.5.
    icon_->setScale(icon->width * Device::scaleFactor() / icon_->width());
    icon_->setCacheAsBitmap(true);
    // The face is drawn around its origin.
    icon_->setPosition(bounds.width / 2,
                       bounds.height + IconGap * Device::scaleFactor() + icon_->height() / 2);
    addChild(icon_);
}

void GalleryItem::unload() {
    // The children come off first, because dispose resets the pointers needed to find them. The
    // placeholder goes in at index 0, beneath any other child.
    if (thumbnail_) removeChild(*thumbnail_);
    if (placeholder_->parent() != this) addChildAt(placeholder_, 0);
    if (icon_) removeChild(*icon_);
    dispose();
}

void GalleryItem::dispose() {
    // The item owns these pixels and frees them here at once, without waiting for the last shared
    // pointer to go.
    if (bitmapData_) bitmapData_->dispose();
    bitmapData_.reset();
    thumbnail_.reset();
    summary_.reset();
    showName();
    if (icon_) icon_->setCacheAsBitmap(false);
    icon_.reset();
}

}  // namespace smudge
