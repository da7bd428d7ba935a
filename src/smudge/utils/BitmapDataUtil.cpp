/*
 * Scales pictures to a wanted size and moves them between memory and files below the device's
 * storage folder. A picture is stored as PNG, as JPEG or as raw pixels behind a header that
 * fileBytes writes and headerSize checks. Saving encodes on the calling thread and leaves the disk
 * to the writer queue, while loading reads at once. Loading goes through readablePath first and
 * reports a file it cannot use by throwing std::runtime_error.
 */
#include "smudge/utils/BitmapDataUtil.h"

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/ImageCodec.h"
#include "display/Sprite.h"
#include "host/DeviceFacts.h"
#include "kestrel/Kestrel.h"
#include "smudge/utils/Base64Encoder.h"
#include "smudge/utils/BigEndian.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/utils/UuidUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace smudge {
namespace {

// The file a stored name stands for; a name that could reach outside its folder is refused.
std::filesystem::path readablePath(const std::string& folder, const std::string& fileName) {
    if (!BitmapDataUtil::isPlainFileName(fileName))
        throw std::runtime_error("Not a plain file name: \"" + fileName + "\"");
    return BitmapDataUtil::filePath(folder, fileName);
}

// A raw pixel file is never wider or taller than this; a size beyond it comes from damage.
constexpr double MaxRawSide = 16384;

// What a raw pixel file begins with: a signature no pixel file from before the header starts
// with in practice (its first byte is no text, the line ends catch a copy that converted them),
// then the width and the height.
constexpr std::array<std::uint8_t, 8> RawSignature{0x89, 'P', 'I', 'X', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t RawHeaderSize = BitmapDataUtil::RawHeaderBytes;
// Eight signature bytes and two 4-byte numbers make 16. This ties the public constant to the
// layout that fileBytes writes.
static_assert(RawHeaderSize == RawSignature.size() + 8);

// Four bytes a pixel: 100 x 50 takes 20000 bytes, and the largest raw picture, 16384 x 16384,
// takes 1073741824.
std::uintmax_t pixelBytes(std::uintmax_t width, std::uintmax_t height) { return width * height * 4; }

std::ifstream openForReading(const std::filesystem::path& file, std::uintmax_t& size) {
    std::error_code ec;
    size = std::filesystem::file_size(file, ec);
    std::ifstream in;
    if (!ec) in.open(file, std::ios::binary);
    if (ec || !in) {
        std::string reason = ec ? ec.message() : "cannot open it";
        throw std::runtime_error("Cannot read the file " + file.string() + ": " + reason);
    }
    return in;
}

std::vector<std::uint8_t> readBytes(std::ifstream& in, const std::filesystem::path& file,
                                    std::uintmax_t count) {
    std::vector<std::uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
    // The count comes from the size taken when the file was opened. Fewer bytes mean it has shrunk
    // since, and without this check the rest of the buffer would pass as zeros.
    if (std::uintmax_t(in.gcount()) != count)
        throw std::runtime_error("Cannot read the file " + file.string() + ": it changed while read");
    return bytes;
}

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& file) {
    std::uintmax_t size = 0;
    auto in = openForReading(file, size);
    return readBytes(in, file, size);
}

// The width and height in the file's header, when it has one that agrees with its length.
std::optional<std::pair<int, int>> headerSize(std::ifstream& in, std::uintmax_t fileSize) {
    if (fileSize < RawHeaderSize) return std::nullopt;
    std::array<std::uint8_t, RawHeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()));
    // Back to the start for a file that turns out to have no header. seekg leaves gcount alone, so
    // the test below still sees what read delivered.
    in.seekg(0);
    if (std::size_t(in.gcount()) != header.size() ||
        !std::equal(RawSignature.begin(), RawSignature.end(), header.begin()))
        return std::nullopt;
    const std::uint32_t width = BigEndian::at(&header[8]), height = BigEndian::at(&header[12]);
    if (width < 1 || height < 1 || width > MaxRawSide || height > MaxRawSide) return std::nullopt;
    // The length must match exactly: a 100 x 50 picture needs 16 + 20000 = 20016 bytes. Otherwise
    // the file counts as one without a header.
    if (fileSize != RawHeaderSize + pixelBytes(width, height)) return std::nullopt;
    return std::pair{int(width), int(height)};
}

// Where the source goes in a `width` x `height` target: scaled proportionally by the larger
// ratio to cover it or by the smaller to fit inside it, centred.
struct Placement {
    double scale;
    double x;
    double y;
};
// Fitting 200 x 100 into 100 x 100 gives the ratios 0.5 and 1. Covering takes 1 and puts the
// picture at x = -50, cutting off both sides; fitting inside takes 0.5 and puts it at y = 25,
// leaving bars above and below. The source must have no side of 0, since both are divisors.
Placement placement(const display::BitmapData& source, double width, double height, bool cover) {
    const double across = width / source.width(), down = height / source.height();
    const double scale = cover ? std::max(across, down) : std::min(across, down);
    return {scale, (width - source.width() * scale) / 2, (height - source.height() * scale) / 2};
}

}  // namespace

std::shared_ptr<display::BitmapData> BitmapDataUtil::resizeBitmapData(
    const std::shared_ptr<display::BitmapData>& source, double width, double height, bool disposeSource) {
    // At the right size the source itself is returned, not a copy, and it is not disposed even
    // with disposeSource set. Callers must not take the result for a separate bitmap.
    if (source->width() == width && source->height() == height) return source;

    auto result = std::make_shared<display::BitmapData>(int(width), int(height), false);
    {
        // The block ends the container's and the picture's hold on the source before it may be
        // disposed below. The black rectangle lies under the picture and shows where the source is
        // transparent.
        auto container = std::make_shared<display::Sprite>();
        container->graphics().beginFill(0x000000);
        container->graphics().drawRect(0, 0, width, height);
        container->graphics().endFill();
        auto picture = std::make_shared<display::Bitmap>(source);
        const Placement cover = placement(*source, width, height, true);
        picture->setScale(cover.scale);
        picture->setPosition(cover.x, cover.y);
        container->addChild(picture);
        result->draw(*container, nullptr, nullptr, display::BlendMode::Normal, nullptr, false);
    }
    if (disposeSource) source->dispose();
    return result;
}

// Fits the whole picture inside the target and fills the margin with margin.argb or, with
// fromEdges, with the mean colour of the nearest edge. A source already of that size is returned
// as it is.
std::shared_ptr<display::BitmapData> BitmapDataUtil::containBitmapData(
    const std::shared_ptr<display::BitmapData>& source, int width, int height, Margin margin) {
    if (source->width() == width && source->height() == height) return source;
    auto result = std::make_shared<display::BitmapData>(width, height, true, margin.argb);
    const Placement inside = placement(*source, width, height, false);
    if (margin.fromEdges) {
        // Each half of the result takes its side's edge; the picture lies over the seam.
        const double w = source->width(), h = source->height();
        // A proportional fit leaves bars on one axis only. 100 x 100 in 200 x 100 gives x = 50 and
        // y = 0, so the left half takes the colour of column 0 and the right half that of column
        // 99. With equal proportions both are 0 and the picture hides the fill.
        if (inside.x > inside.y) {
            result->fillRect({0, 0, width / 2.0, double(height)}, meanColour(*source, {0, 0, 1, h}));
            result->fillRect({width / 2.0, 0, width / 2.0, double(height)},
                             meanColour(*source, {w - 1, 0, 1, h}));
        } else {
            result->fillRect({0, 0, double(width), height / 2.0}, meanColour(*source, {0, 0, w, 1}));
            result->fillRect({0, height / 2.0, double(width), height / 2.0},
                             meanColour(*source, {0, h - 1, w, 1}));
        }
    }
    // Scaled first, then moved: the offsets are in target pixels, and the other order would scale
    // them too.
    const auto matrix = display::Matrix::scaling(inside.scale, inside.scale)
                            .then(display::Matrix::translation(inside.x, inside.y));
    result->draw(*source, &matrix, display::BlendMode::Normal, true);
    return result;
}

// Averages each colour channel over the pixels and returns an opaque colour; the source's alpha
// plays no part. An area without pixels gives opaque black, which also avoids dividing by zero.
std::uint32_t BitmapDataUtil::meanColour(const display::BitmapData& bitmap, const display::Rect& pixels) {
    std::uint64_t red = 0, green = 0, blue = 0, count = 0;
    for (int y = int(pixels.y); y < int(pixels.y + pixels.height); ++y) {
        for (int x = int(pixels.x); x < int(pixels.x + pixels.width); ++x) {
            const std::uint32_t rgb = bitmap.getPixel(x, y);
            red += (rgb >> 16) & 0xFF;
            green += (rgb >> 8) & 0xFF;
            blue += rgb & 0xFF;
            ++count;
        }
    }
    if (count == 0) return 0xFF000000;
    // Adding half the count rounds to nearest: 10 and 13 sum to 23, and (23 + 1) / 2 gives 12
    // where plain division would give 11.
    const auto mean = [count](std::uint64_t sum) { return std::uint32_t((sum + count / 2) / count); };
    return 0xFF000000 | mean(red) << 16 | mean(green) << 8 | mean(blue);
}

// The bytes are made before this returns, so the bitmap may be changed or disposed straight after.
// The file itself appears later, once the queue has written it, so the returned name may not be
// readable yet. A given fileName is used as it stands; the extension then only chooses the format.
std::string BitmapDataUtil::saveToFile(const display::BitmapData& bitmap, const std::string& folder,
                                       const std::string& fileName, const std::string& extension,
                                       int quality) {
    std::string name = fileName.empty() ? newFileName(extension) : fileName;
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    queue->enqueue(std::make_shared<FileStreamAsyncWritter>(filePath(folder, name),
                                                            fileBytes(bitmap, extension, quality)));
    return name;
}

std::vector<std::uint8_t> BitmapDataUtil::fileBytes(const display::BitmapData& bitmap,
                                                    const std::string& extension, int quality) {
    // Only the exact text "png" gives PNG; another non-empty extension gives JPEG, the one format
    // that uses quality.
    if (!extension.empty()) return extension == "png" ? pngEncode(bitmap) : jpgEncode(bitmap, quality);
    // Signature, width, height, pixels: headerSize and getFromByteArrayFile rely on this order.
    // Reserving the full size up front spares the vector from growing while the pixels are added.
    std::vector<std::uint8_t> bytes(RawSignature.begin(), RawSignature.end());
    bytes.reserve(RawHeaderSize + pixelBytes(bitmap.width(), bitmap.height()));
    BigEndian::append(bytes, std::uint32_t(bitmap.width()));
    BigEndian::append(bytes, std::uint32_t(bitmap.height()));
    bitmap.appendPixels(bytes);
    return bytes;
}

std::string BitmapDataUtil::newFileName(const std::string& extension) {
    // An empty extension means raw pixels here as in fileBytes, so such a file is named .ba.
    return UuidUtil::create() + (extension.empty() ? ".ba" : "." + extension);
}

std::filesystem::path BitmapDataUtil::filePath(const std::string& folder, const std::string& fileName) {
    // Joining an absolute path discards what stands before it, so folder must be relative to the
    // storage folder.
    return std::filesystem::path(host::DeviceFacts::current().storageDir) / folder / fileName;
}

// Only the exact names "." and ".." are refused, so "a..b" passes. Both kinds of slash are refused
// on every platform. A NUL is refused because the system's file calls stop at it and would open a
// shorter name than the one checked.
bool BitmapDataUtil::isPlainFileName(const std::string& fileName) {
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           fileName.find_first_of("/\\") == std::string::npos && fileName.find('\0') == std::string::npos;
}

// The size in the file's header wins; rect is used only for a file without one. Such a file must
// hold exactly the pixels of rect: for 100 x 50 that is 20000 bytes, and one byte more or less is
// refused.
std::shared_ptr<display::BitmapData> BitmapDataUtil::getFromByteArrayFile(const std::string& folder,
                                                                          const std::string& fileName,
                                                                          const display::Rect& rect) {
    auto file = readablePath(folder, fileName);
    std::uintmax_t fileSize = 0;
    auto in = openForReading(file, fileSize);
    std::uintmax_t offset = RawHeaderSize;
    auto size = headerSize(in, fileSize);
    if (!size) {
        // A file from before the header: only its length tells whether it has the expected size.
        if (!(rect.width >= 1 && rect.height >= 1 && rect.width <= MaxRawSide && rect.height <= MaxRawSide)) {
            // Written as a negated list of conditions so that a NaN width or height, for which
            // each comparison is false, is refused as well.
            throw std::runtime_error("Cannot read the file " + file.string() + " as pixels of " +
                                     std::to_string(rect.width) + " x " + std::to_string(rect.height));
        }
        size = std::pair{int(rect.width), int(rect.height)};
        offset = 0;
    }
    const auto [width, height] = *size;
    const std::uintmax_t needed = pixelBytes(width, height);
    // Refused before any pixel memory is taken for it: read at the wrong size, a file of another
    // length would show scrambled.
    if (fileSize != offset + needed) {
        throw std::runtime_error("The file " + file.string() + " holds " + std::to_string(fileSize) +
                                 " bytes, not the pixels of " + std::to_string(width) + " x " +
                                 std::to_string(height));
    }
    // Skips the header, or goes to 0 when there is none.
    in.seekg(std::streamoff(offset));
    auto bitmap = std::make_shared<display::BitmapData>(width, height, true, 0xFFFFFFFF);
    bitmap->setPixels(readBytes(in, file, needed));
    return bitmap;
}

std::vector<std::uint8_t> BitmapDataUtil::readFileBytes(const std::string& folder,
                                                        const std::string& fileName) {
    return readWholeFile(readablePath(folder, fileName));
}

std::shared_ptr<display::BitmapData> BitmapDataUtil::getFromImageFile(const std::string& folder,
                                                                      const std::string& fileName) {
    // A null from the decoder becomes an exception, so callers never get a null bitmap.
    auto bitmap = display::ImageCodec::decode(readFileBytes(folder, fileName));
    if (!bitmap)
        throw std::runtime_error("The file " + filePath(folder, fileName).string() + " is no picture");
    return bitmap;
}

std::vector<std::uint8_t> BitmapDataUtil::pngEncode(const display::BitmapData& bitmap, bool fastCompression) {
    return display::ImageCodec::encodePng(bitmap, fastCompression);
}

std::vector<std::uint8_t> BitmapDataUtil::jpgEncode(const display::BitmapData& bitmap, double quality) {
    // Rounded, not cut off: 79.6 becomes 80.
    return display::ImageCodec::encodeJpeg(bitmap, int(std::lround(quality)));
}

// Reads the whole file into memory first. The encoder keeps its default of breaking lines, so the
// result holds a line feed after every 76 characters, which is every 57 bytes of the file.
std::string BitmapDataUtil::base64FileEncode(const std::string& folder, const std::string& fileName) {
    Base64Encoder encoder;
    encoder.encodeBytes(readFileBytes(folder, fileName));
    return encoder.toString();
}

}  // namespace smudge
