#include "JpegCheck.h"

#include <memory>
#include <semaphore>
#include <vector>

#include <turbojpeg.h>

namespace share {
namespace {

constexpr unsigned char StartOfScan = 0xDA, EndOfImage = 0xD9;

bool standsAlone(unsigned char marker) { return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01; }

}  // namespace

int JpegCheck::scans(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    int found = 0;
    std::size_t i = 2;  // past the start of the image
    while (i + 1 < size && found <= MaxScans) {
        if (bytes[i] != 0xFF) return found;  // not a marker where one belongs: the decoder will say so
        while (i + 1 < size && bytes[i + 1] == 0xFF) ++i;  // fill bytes
        if (i + 1 >= size) break;
        const unsigned char marker = bytes[i + 1];
        if (marker == EndOfImage) break;
        if (standsAlone(marker)) {
            i += 2;
            continue;
        }
        if (i + 3 >= size) break;
        i += 2 + ((std::size_t(bytes[i + 2]) << 8) | bytes[i + 3]);
        if (marker != StartOfScan) continue;
        ++found;
        // The coded data runs to the next marker that is neither a stuffed zero nor a restart.
        while (i + 1 < size &&
               !(bytes[i] == 0xFF && bytes[i + 1] != 0x00 && !(bytes[i + 1] >= 0xD0 && bytes[i + 1] <= 0xD7)))
            ++i;
    }
    return found;
}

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
    if (scans(bytes) > MaxScans) return "the picture has more than 32 scans";
    // An eighth of the size still reads every coded block, in a sixty-fourth of the memory; the
    // library's own scan limit stands behind the count above.
    const tjscalingfactor eighth{1, 8};
    const int scaledWidth = TJSCALED(width, eighth), scaledHeight = TJSCALED(height, eighth);
    std::vector<unsigned char> pixels(std::size_t(scaledWidth) * std::size_t(scaledHeight) * 3);
    static std::counting_semaphore<MaxDecodesAtOnce> decoding(MaxDecodesAtOnce);
    decoding.acquire();
    const int failed = tjDecompress2(decoder.get(), data, size, pixels.data(), scaledWidth, 0, scaledHeight,
                                     TJPF_RGB, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS);
    decoding.release();
    if (failed != 0) return "imageData is not a whole JPEG picture";
    return {};
}

}  // namespace share
