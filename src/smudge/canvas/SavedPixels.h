#pragma once

#include "display/Geometry.h"
#include "smudge/utils/BitmapDataUtil.h"

#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

// Reads the pixels of a saved picture for a canvas or a gallery slot of this screen, whatever
// screen they were saved on: each comes at the size asked for, the picture scaled to fit whole
// and centred on `margin` (transparent, so that the canvas's paper shows, unless given). Nothing
// of it is cut off, so saving it again on this screen keeps all of it. A file that cannot be read
// gives null and a line in the log; the picture's JPEG, the whole picture as it was saved, can
// then stand in for it.
class SavedPixels final {
public:
    // A raw pixel file of `folder`. One without a header is read at `expected`, the size this
    // screen gives such a file, and refused when its length says it was saved at another.
    static std::shared_ptr<display::BitmapData> readRaw(const std::string& folder,
                                                        const std::optional<std::string>& fileName,
                                                        const display::Rect& expected, int width, int height,
                                                        BitmapDataUtil::Margin margin = {});
    // A JPEG file of the content folder.
    static std::shared_ptr<display::BitmapData> readPicture(const std::string& fileName, int width,
                                                            int height, BitmapDataUtil::Margin margin = {});
};

}  // namespace smudge
