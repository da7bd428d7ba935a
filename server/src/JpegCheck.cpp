#include "JpegCheck.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <turbojpeg.h>

namespace share {
namespace {

constexpr unsigned char StartOfScan = 0xDA, EndOfImage = 0xD9;

bool standsAlone(unsigned char marker) { return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01; }

// What decoding a picture of this size and number of scans holds at most: every coefficient of
// every component, or one band of them, each coefficient two bytes.
std::size_t decodeMemory(int width, int height, int scans) {
    constexpr std::size_t Components = 3, CoefficientBytes = 2, BandRows = 16;
    const std::size_t rows = scans > 1 ? std::size_t(height) : BandRows;
    return std::size_t(width) * rows * Components * CoefficientBytes;
}

// Memory that decodes take from a budget, waiting while it is spent.
class DecodeBudget {
public:
    explicit DecodeBudget(std::size_t bytes) : free_(bytes), whole_(bytes) {}

    void take(std::size_t bytes) {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [&] { return bytes <= free_ || free_ == whole_; });
        free_ -= std::min(bytes, free_);
    }
    void giveBack(std::size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            free_ = std::min(whole_, free_ + bytes);
        }
        returned_.notify_all();
    }

private:
    std::mutex mutex_;  // guards free_
    std::condition_variable returned_;
    std::size_t free_;
    const std::size_t whole_;
};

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
        // The coded data runs to the next marker that is neither a stuffed zero nor a restart. A
        // picture is mostly coded data, so it is searched for its 0xFF bytes, not read one at a time.
        while (i + 1 < size) {
            const auto* mark = static_cast<const unsigned char*>(std::memchr(bytes + i, 0xFF, size - 1 - i));
            if (!mark) {
                i = size - 1;
                break;
            }
            i = std::size_t(mark - bytes);
            const unsigned char next = bytes[i + 1];
            if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) break;
            ++i;
        }
    }
    return found;
}

std::optional<std::string> JpegCheck::problem(const std::string& bytes) {
    std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder) return "the server cannot decode pictures now";
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), data, size, &width, &height, &subsampling, &colorspace) != 0)
        return "imageData is not a JPEG picture";
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return "the picture is larger than 4096 x 4096";
    const int scanCount = scans(bytes);
    if (scanCount > MaxScans) return "the picture has more than 32 scans";
    // An eighth of the size still reads every coded block, in a sixty-fourth of the memory; the
    // library's own scan limit stands behind the count above.
    const tjscalingfactor eighth{1, 8};
    const int scaledWidth = TJSCALED(width, eighth), scaledHeight = TJSCALED(height, eighth);
    std::vector<unsigned char> pixels(std::size_t(scaledWidth) * std::size_t(scaledHeight) * 3);
    static DecodeBudget budget(DecodeMemoryBytes);
    const std::size_t held = decodeMemory(width, height, scanCount);
    budget.take(held);
    const int failed = tjDecompress2(decoder.get(), data, size, pixels.data(), scaledWidth, 0, scaledHeight,
                                     TJPF_RGB, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS);
    budget.giveBack(held);
    if (failed != 0) return "imageData is not a whole JPEG picture";
    return std::nullopt;
}

}  // namespace share
