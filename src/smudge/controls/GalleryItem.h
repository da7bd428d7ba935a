#pragma once

#include "display/Sprite.h"
#include "kestrel/IDisposable.h"

#include <memory>

namespace display {
class Bitmap;
class BitmapData;
class MovieClip;
class Shape;
}  // namespace display

namespace smudge {

class SnapshotSummary;

// One thumbnail slot of the gallery: a translucent white place until its picture is loaded, then
// the thumbnail with the face of the painter who made it underneath. A slot without a summary
// stays the translucent place.
class GalleryItem final : public display::Sprite, public kestrel::IDisposable {
public:
    static constexpr double PlaceholderAlpha = 0.3;

    explicit GalleryItem(std::shared_ptr<SnapshotSummary> summary = nullptr);

    // Null for an empty slot, and once the slot has been emptied.
    const std::shared_ptr<SnapshotSummary>& summary() const { return summary_; }
    // The thumbnail's pixels; null until loaded, and when the file could not be read.
    const std::shared_ptr<display::BitmapData>& bitmapData() const { return bitmapData_; }

    // Shows the thumbnail, fitted whole into the slot, and the painter's face, the first time
    // only. A thumbnail file that cannot be read gives way to the picture's JPEG made small;
    // without either the translucent place stays, with the face below it: the picture is still
    // there to be opened, renamed or deleted.
    void load();
    // Empties the slot for good: the translucent place again, no face, nothing held.
    void unload();
    void dispose() override;

    // The slot's name follows the picture's, so scripts find a picture's slot by its name.
    void showName();

private:
    std::shared_ptr<display::BitmapData> readThumbnail() const;
    void showIcon();

    std::shared_ptr<SnapshotSummary> summary_;
    std::shared_ptr<display::BitmapData> bitmapData_;
    std::shared_ptr<display::Shape> placeholder_;
    std::shared_ptr<display::Bitmap> thumbnail_;
    std::shared_ptr<display::MovieClip> icon_;
    bool loaded_ = false;
};

}  // namespace smudge
