#include "smudge/utils/BitmapDataUtil.h"

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/ImageCodec.h"
#include "display/Sprite.h"
#include "host/DeviceFacts.h"
#include "kestrel/Kestrel.h"
#include "smudge/utils/Base64Encoder.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"
#include "smudge/utils/UuidUtil.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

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

// The file's bytes, or only its first `limit` bytes: a damaged file may be far longer than
// the pixels it should hold.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& file,
                                        std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max()) {
    std::error_code ec;
    auto size = std::min(std::filesystem::file_size(file, ec), limit);
    std::ifstream in;
    if (!ec) in.open(file, std::ios::binary);
    if (ec || !in) {
        std::string reason = ec ? ec.message() : "cannot open it";
        throw std::runtime_error("Cannot read the file " + file.string() + ": " + reason);
    }
    std::vector<std::uint8_t> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

}  // namespace

std::shared_ptr<display::BitmapData> BitmapDataUtil::resizeBitmapData(
    const std::shared_ptr<display::BitmapData>& source, double width, double height, bool disposeSource) {
    if (source->width() == width && source->height() == height) return source;

    auto result = std::make_shared<display::BitmapData>(int(width), int(height), false);
    {
        auto container = std::make_shared<display::Sprite>();
        container->graphics().beginFill(0x000000);
        container->graphics().drawRect(0, 0, width, height);
        container->graphics().endFill();
        auto picture = std::make_shared<display::Bitmap>(source);
        double scale = std::max(width / source->width(), height / source->height());
        picture->setScale(scale);
        picture->setPosition((width - source->width() * scale) / 2, (height - source->height() * scale) / 2);
        container->addChild(picture);
        result->draw(*container, nullptr, nullptr, display::BlendMode::Normal, nullptr, false);
    }
    if (disposeSource) source->dispose();
    return result;
}

std::string BitmapDataUtil::saveToFile(const display::BitmapData& bitmap, const std::string& folder,
                                       const std::string& fileName, const std::string& extension,
                                       int quality) {
    std::string name = fileName.empty() ? newFileName(extension) : fileName;
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    queue->enqueue(std::make_shared<FileStreamAsyncWritter>(filePath(folder, name),
                                                            fileBytes(bitmap, extension, quality)));
    return name;
}

std::shared_ptr<FileStreamAsyncWritter> BitmapDataUtil::queueRawFile(const display::BitmapData& bitmap,
                                                                     const std::string& folder) {
    auto queue = kestrel::Kestrel::locator()->GetService<FileStreamAsyncWritterQueue>();
    return queue->enqueue(
        std::make_shared<FileStreamAsyncWritter>(filePath(folder, newFileName()), bitmap.getPixels()));
}

std::vector<std::uint8_t> BitmapDataUtil::fileBytes(const display::BitmapData& bitmap,
                                                    const std::string& extension, int quality) {
    if (extension.empty()) return bitmap.getPixels();
    return extension == "png" ? pngEncode(bitmap) : jpgEncode(bitmap, quality);
}

std::string BitmapDataUtil::newFileName(const std::string& extension) {
    return UuidUtil::create() + (extension.empty() ? ".ba" : "." + extension);
}

std::filesystem::path BitmapDataUtil::filePath(const std::string& folder, const std::string& fileName) {
    return std::filesystem::path(host::DeviceFacts::current().storageDir) / folder / fileName;
}

bool BitmapDataUtil::isPlainFileName(const std::string& fileName) {
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           fileName.find_first_of("/\\") == std::string::npos && fileName.find('\0') == std::string::npos;
}

std::shared_ptr<display::BitmapData> BitmapDataUtil::getFromByteArrayFile(const std::string& folder,
                                                                          const std::string& fileName,
                                                                          const display::Rect& rect) {
    auto file = readablePath(folder, fileName);
    if (!(rect.width >= 1 && rect.height >= 1 && rect.width <= MaxRawSide && rect.height <= MaxRawSide)) {
        throw std::runtime_error("Cannot read the file " + file.string() + " as pixels of " +
                                 std::to_string(rect.width) + " x " + std::to_string(rect.height));
    }
    const int width = int(rect.width), height = int(rect.height);
    const std::uintmax_t needed = std::uintmax_t(width) * std::uintmax_t(height) * 4;
    auto bytes = readWholeFile(file, needed);
    // A short file is refused before any pixel memory is taken for it.
    if (bytes.size() < needed) {
        throw std::runtime_error("End of file was encountered in " + file.string() + ": " +
                                 std::to_string(bytes.size()) + " bytes for " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    }
    auto bitmap = std::make_shared<display::BitmapData>(width, height, true, 0xFFFFFFFF);
    bitmap->setPixels(bytes);
    return bitmap;
}

std::vector<std::uint8_t> BitmapDataUtil::pngEncode(const display::BitmapData& bitmap, bool fastCompression) {
    return display::ImageCodec::encodePng(bitmap, fastCompression);
}

std::vector<std::uint8_t> BitmapDataUtil::jpgEncode(const display::BitmapData& bitmap, double quality) {
    return display::ImageCodec::encodeJpeg(bitmap, int(std::lround(quality)));
}

std::shared_ptr<display::BitmapData> BitmapDataUtil::getFromImageFile(const std::string& folder,
                                                                      const std::string& fileName) {
    auto picture = display::ImageCodec::decode(readWholeFile(readablePath(folder, fileName)));
    if (!picture) throw std::runtime_error("Not a picture: " + fileName);
    return picture;
}

std::string BitmapDataUtil::base64FileEncode(const std::string& folder, const std::string& fileName) {
    Base64Encoder encoder;
    encoder.encodeBytes(readWholeFile(readablePath(folder, fileName)));
    return encoder.toString();
}

}  // namespace smudge
