#pragma once

#include <string>

#include <QImage>
#include <QSize>

namespace host {

// Reads a picture file the right way up, as its EXIF orientation says (phones store most photos
// sideways). A picture far larger than needed to cover `cover` is decoded at a reduced size that
// still covers it, so a 48-megapixel photo never needs its full size in memory. A null image when
// the file is missing, empty, truncated or not a picture.
class ImageDecoder final {
public:
    ImageDecoder() = delete;

    static QImage decode(const std::string& path, QSize cover);
    // The size a picture of `upright` size is decoded at to cover `cover`.
    static QSize decodedSize(QSize upright, QSize cover);
};

}  // namespace host
