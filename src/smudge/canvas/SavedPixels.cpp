/*
 * Reads a picture's pixels from a raw or an image file, fits them to the size asked for, and turns
 * a thrown std::exception into a log line and null.
 */
#include "smudge/canvas/SavedPixels.h"

#include "display/BitmapData.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <exception>

namespace smudge {

std::shared_ptr<display::BitmapData> SavedPixels::readRaw(const std::string& folder,
                                                          const std::optional<std::string>& fileName,
                                                          const display::Rect& expected, int width,
                                                          int height, BitmapDataUtil::Margin margin) {
    // No name gives null without a log line, unlike a file that fails to read.
    if (!fileName) return nullptr;
    try {
        // The fitting is inside the try as well, so a failure there also ends as null. Callers
        // have to check for null in either case.
        return BitmapDataUtil::containBitmapData(
            BitmapDataUtil::getFromByteArrayFile(folder, *fileName, expected), width, height, margin);
    } catch (const std::exception& error) {
        kestrel::Log::line(std::string("Picture file not read: ") + error.what());
        return nullptr;
    }
}

// The size comes from the image file itself, so no expected bounds are needed as in readRaw.
std::shared_ptr<display::BitmapData> SavedPixels::readPicture(const std::string& fileName, int width,
                                                              int height, BitmapDataUtil::Margin margin) {
    try {
        return BitmapDataUtil::containBitmapData(
            BitmapDataUtil::getFromImageFile(Constants::ContentFolder, fileName), width, height, margin);
    } catch (const std::exception& error) {
        kestrel::Log::line(std::string("Picture file not read: ") + error.what());
        return nullptr;
    }
}

}  // namespace smudge
