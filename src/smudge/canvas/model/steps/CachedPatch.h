#pragma once

#include "display/Geometry.h"
#include "smudge/utils/PixelPatch.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class FileStreamAsyncWritter;

// Pixels an undo step keeps of a drawing: a compressed rectangle written to a file of the cache
// folder and held in memory only until the file is on the disk, so that it is usable at once
// however slow the storage, and memory stays flat however long the history grows.
class CachedPatch final : public std::enable_shared_from_this<CachedPatch> {
public:
    // Queues the file of `patch` at once.
    static std::shared_ptr<CachedPatch> keep(PixelPatch patch);

    // Puts the pixels back into `bitmap`, from memory or else from the file; false, changing
    // nothing, when the file cannot be read back (removed or damaged) or does not fit.
    bool applyTo(display::BitmapData& bitmap) const;
    // Deletes the file, also when its write lands only later. Once only.
    void dispose();

    const std::string& fileName() const { return fileName_; }
    // Where the pixels go back to.
    const display::Rect& rect() const { return rect_; }
    // The bytes of pixels held in memory.
    std::size_t heldBytes() const { return patch_ ? patch_->bytes().size() : 0; }

private:
    CachedPatch(PixelPatch patch, std::string fileName)
        : patch_(std::move(patch)), rect_(patch_->rect()), fileName_(std::move(fileName)) {}
    void queueWrite();

    std::optional<PixelPatch> patch_;  // until its file is on the disk
    display::Rect rect_;
    std::string fileName_;
    std::weak_ptr<FileStreamAsyncWritter> write_;  // until the queue is done with it
};

}  // namespace smudge
