/*
 * Keeps a pixel rectangle for undo, first in memory and then in a cache file. keep() queues the
 * write, and its completion drops the memory copy; a failed write leaves it in place. applyTo()
 * therefore tries memory first and reads the file only when memory is empty. dispose() removes the
 * file whether it has landed or is still to come.
 */
#include "smudge/canvas/model/steps/CachedPatch.h"

#include "display/BitmapData.h"
#include "kestrel/Kestrel.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritter.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace smudge {
namespace {

constexpr const char* PatchExtension = "patch";

// The error code overload does not throw on a file system failure, and a file already gone is no
// error.
void removeFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
}

}  // namespace

std::shared_ptr<CachedPatch> CachedPatch::keep(PixelPatch patch) {
    std::shared_ptr<CachedPatch> kept(
        new CachedPatch(std::move(patch), BitmapDataUtil::newFileName(PatchExtension)));
    // The write needs weak_from_this(), which works only once a shared_ptr owns the object, so
    // this cannot move into the constructor.
    kept->queueWrite();
    return kept;
}

void CachedPatch::queueWrite() {
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    auto write = queue->enqueue(std::make_shared<FileStreamAsyncWritter>(
        BitmapDataUtil::filePath(Constants::CacheFolder, fileName_), patch_->bytes()));
    // The weak pointer lets a patch be released while its write is still queued.
    write->completed.subscribeOnce([weak = weak_from_this()] {
        if (auto kept = weak.lock()) kept->patch_.reset();
    });
    write->onError.subscribeOnce([](const WriteOutcome& outcome) {
        // The pixels stay in memory: the step still works.
        kestrel::Log::line("Undo copy not written: " + outcome.text);
    });
    write_ = write;
}

bool CachedPatch::applyTo(display::BitmapData& bitmap) const {
    if (patch_) return patch_->applyTo(bitmap);
    std::optional<PixelPatch> read;
    try {
        read = PixelPatch::fromBytes(BitmapDataUtil::readFileBytes(Constants::CacheFolder, fileName_));
    } catch (const std::exception& error) {
        kestrel::Log::line(std::string("Undo copy not read: ") + error.what());
    }
    return read && read->applyTo(bitmap);
}

void CachedPatch::dispose() {
    const auto file = BitmapDataUtil::filePath(Constants::CacheFolder, fileName_);
    if (std::filesystem::exists(file)) {
        removeFile(file);
    } else if (auto write = write_.lock()) {
        // Still queued or being written: it goes as soon as it lands.
        write->completed.subscribeOnce([file] { removeFile(file); });
    }
    patch_.reset();
    write_.reset();
}

}  // namespace smudge
