#include "smudge/canvas/model/steps/DrawingStep.h"

#include "display/BitmapData.h"
#include "smudge/Constants.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritter.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace smudge {
namespace {

void removeFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
}

}  // namespace

DrawingStep::DrawingStep(const std::shared_ptr<AbstractDrawingLayer>& layer,
                         std::shared_ptr<display::BitmapData> pixels, bool isBackground)
    : layer_(layer), isBackground_(isBackground) {
    if (!pixels) return;
    bitmapRect_ = pixels->rect();
    auto write = BitmapDataUtil::queueRawFile(*pixels, Constants::CacheFolder);
    fileName_ = write->file().filename().string();
    write_ = write;
    pixels->dispose();
}

IStep& DrawingStep::back() {
    auto layer = layer_.lock();
    if (!layer) return *this;
    if (isBackground_) {
        layer->reset();
        return *this;
    }
    if (!fileName_) return *this;
    try {
        layer->resetDrawingBitmap(
            BitmapDataUtil::getFromByteArrayFile(Constants::CacheFolder, *fileName_, bitmapRect_));
    } catch (const std::exception&) {
        // Most often the stroke was stepped back before its copy was on the disk: the step goes
        // without a visible change.
    }
    return *this;
}

void DrawingStep::dispose() {
    if (fileName_) {
        const auto file = BitmapDataUtil::filePath(Constants::CacheFolder, *fileName_);
        if (std::filesystem::exists(file)) {
            removeFile(file);
        } else if (auto write = write_.lock()) {
            // Still queued or being written: it goes as soon as it lands.
            write->completed.subscribeOnce([file] { removeFile(file); });
        }
    }
    layer_.reset();
    write_.reset();
    fileName_.reset();
    bitmapRect_ = {};
}

}  // namespace smudge
