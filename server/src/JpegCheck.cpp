#include "JpegCheck.h"

#include <memory>
#include <vector>

#include <turbojpeg.h>

namespace share {

std::string JpegCheck::problem(const std::string& bytes) {
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) return "the server cannot decode pictures now";
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling, &colorspace) != 0)
        return "imageData is not a JPEG picture";
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return "the picture is larger than 4096 x 4096";
    // An eighth of the size still reads every coded block, in a sixty-fourth of the memory.
    const tjscalingfactor eighth{1, 8};
    const int scaledWidth = TJSCALED(width, eighth), scaledHeight = TJSCALED(height, eighth);
    std::vector<unsigned char> pixels(std::size_t(scaledWidth) * std::size_t(scaledHeight) * 3);
    if (tjDecompress2(decoder.get(), data, size, pixels.data(), scaledWidth, 0, scaledHeight, TJPF_RGB,
                      TJFLAG_STOPONWARNING) != 0)
        return "imageData is not a whole JPEG picture";
    return {};
}

}  // namespace share
