#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace display {

class BitmapData;

// PNG and JPEG files of whole bitmaps, for the layers that must not see Qt. The encoders throw
// std::runtime_error when Qt cannot write the format.
class ImageCodec final {
public:
    // A lossless PNG; fast compression trades file size for speed.
    static std::vector<std::uint8_t> encodePng(const BitmapData& bitmap, bool fastCompression = false);
    // A baseline JPEG at `quality` (1 to 100, clamped); transparency is dropped.
    static std::vector<std::uint8_t> encodeJpeg(const BitmapData& bitmap, int quality);
    // A transparent bitmap of any image that Qt reads, or null when the bytes are no image.
    static std::shared_ptr<BitmapData> decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace display
