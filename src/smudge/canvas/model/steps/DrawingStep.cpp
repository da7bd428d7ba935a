/*
 * Undoes one change to a drawing layer, passing the pixels it needs through three holders: the
 * whole bitmap before_ during the stroke, the compressed patch_ after it, and a cache file once
 * the write completes. strokeEnded makes the first move and writeLanded the second, by dropping
 * patch_. back uses whichever holder is filled; dispose empties them and removes the file.
 */
#include "smudge/canvas/model/steps/DrawingStep.h"

#include "display/BitmapData.h"
#include "kestrel/Kestrel.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritter.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace smudge {
namespace {

constexpr const char* PatchExtension = "patch";

// The error_code overload does not throw for a file that is missing or cannot be deleted, so
// disposing a step goes on regardless.
void removeFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
}

}  // namespace

DrawingStep::DrawingStep(const std::shared_ptr<AbstractDrawingLayer>& layer,
                         std::shared_ptr<display::BitmapData> before, bool isBackground)
    : layer_(layer), before_(std::move(before)), isBackground_(isBackground) {}

void DrawingStep::strokeEnded(const display::BitmapData& after) {
    if (!before_ || before_->disposed()) return;
    // A drawing replaced under the stroke cannot be compared: the whole one before it stays.
    if (after.width() != before_->width() || after.height() != before_->height() ||
        after.transparent() != before_->transparent())
        return;
    bitmapRect_ = after.differenceBounds(*before_);
    if (!bitmapRect_.isEmpty()) {
        patch_ = PixelPatch::take(*before_, bitmapRect_);
        fileName_ = BitmapDataUtil::newFileName(PatchExtension);
        auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
        auto write = queue->enqueue(std::make_shared<FileStreamAsyncWritter>(
            BitmapDataUtil::filePath(Constants::CacheFolder, *fileName_), patch_->bytes()));
        // The weak pointer keeps a queued write from holding a discarded step alive. Without an
        // owning shared_ptr it would be empty, and patch_ would stay in memory until dispose.
        write->completed.subscribeOnce([weak = weak_from_this()] {
            if (auto step = weak.lock()) step->writeLanded();
        });
        write->onError.subscribeOnce([](WriteOutcome::Kind, const std::string& text) {
            // The pixels stay in memory: the step back still works.
            kestrel::Log::line("Undo copy not written: " + text);
        });
        write_ = write;
    }
    // This also runs when the stroke changed nothing; fileName_ is then unset and back leaves the
    // layer alone.
    before_->dispose();
    before_.reset();
}

void DrawingStep::writeLanded() { patch_.reset(); }

// During the stroke this is four bytes a pixel, so 100 by 50 gives 20,000; afterwards it is the
// compressed size, and 0 once the file has landed. The casts come before the product so that it is
// worked out in size_t.
std::size_t DrawingStep::heldBytes() const {
    if (before_ && !before_->disposed())
        return std::size_t(before_->width()) * std::size_t(before_->height()) * 4;
    return patch_ ? patch_->bytes().size() : 0;
}

IStep& DrawingStep::back() {
    auto layer = layer_.lock();
    if (!layer) return *this;
    if (isBackground_) {
        layer->reset();
        return *this;
    }
    if (before_) {
        // The stroke has not ended: the whole drawing before it is still here.
        layer->resetDrawingBitmap(std::move(before_));
        // The move left before_ empty and no file was named, so a second call ends at the check
        // below.
        return *this;
    }
    if (!fileName_) return *this;
    std::optional<PixelPatch> read;
    if (!patch_) {
        try {
            read = PixelPatch::fromBytes(BitmapDataUtil::readFileBytes(Constants::CacheFolder, *fileName_));
        } catch (const std::exception& error) {
            kestrel::Log::line(std::string("Undo copy not read: ") + error.what());
        }
    }
    const PixelPatch* patch = patch_ ? &*patch_ : read ? &*read : nullptr;
    const auto& drawing = layer->currentDrawingBitmapData();
    if (!patch || !drawing || !patch->applyTo(*drawing))
        kestrel::Log::line("Undo copy unusable: " + *fileName_);
    return *this;
}

void DrawingStep::dispose() {
    if (fileName_) {
        // Worked out now and captured by value below, because a late write may land after
        // fileName_ is reset and the step is gone.
        const auto file = BitmapDataUtil::filePath(Constants::CacheFolder, *fileName_);
        if (std::filesystem::exists(file)) {
            removeFile(file);
        } else if (auto write = write_.lock()) {
            // Still queued or being written: it goes as soon as it lands.
            write->completed.subscribeOnce([file] { removeFile(file); });
        }
    }
    if (before_) before_->dispose();
    before_.reset();
    patch_.reset();
    layer_.reset();
    write_.reset();
    fileName_.reset();
    bitmapRect_ = {};
}

}  // namespace smudge
