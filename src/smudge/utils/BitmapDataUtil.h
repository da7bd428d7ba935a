#pragma once

#include "display/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace display {
class BitmapData;
}

namespace smudge {

class FileStreamAsyncWritter;

// Every pixel the app keeps on the device passes through here. Raw pixel files (".ba") are the
// pixels alone, row by row, 4 bytes each (A, R, G, B, not premultiplied), with no header: the
// reader supplies the size. Writes go through the writer queue; reads are synchronous.
class BitmapDataUtil final {
public:
    // A bitmap of the given size that the source covers, centred and scaled proportionally, on
    // black. A source that already has the size is returned itself and never disposed.
    static std::shared_ptr<display::BitmapData> resizeBitmapData(
        const std::shared_ptr<display::BitmapData>& source, double width, double height,
        bool disposeSource = false);

    // Queues the bitmap for writing into `folder` of the app's storage directory and returns the
    // file name at once: `fileName` as given, or else a new UUID with the extension. No
    // extension writes a raw pixel file (".ba"), "png" a PNG, any other a JPEG of `quality`. An
    // empty name or extension counts as none.
    static std::string saveToFile(const display::BitmapData& bitmap, const std::string& folder,
                                  const std::string& fileName = {}, const std::string& extension = {},
                                  int quality = 95);

    // Queues the bitmap as a raw pixel file under a new name in `folder` and returns the write, for
    // callers that must know when the file lands; its file() names the file.
    static std::shared_ptr<FileStreamAsyncWritter> queueRawFile(const display::BitmapData& bitmap,
                                                                const std::string& folder);
    // The bytes saveToFile writes for that extension.
    static std::vector<std::uint8_t> fileBytes(const display::BitmapData& bitmap,
                                               const std::string& extension = {}, int quality = 95);
    // A new name as saveToFile makes one: a fresh UUID with the extension, ".ba" when none.
    static std::string newFileName(const std::string& extension = {});
    // The place of a file in `folder` of the app's storage directory.
    static std::filesystem::path filePath(const std::string& folder, const std::string& fileName);
    // A name from a stored record may only name a file right inside its folder: no separator,
    // not "." or "..", not empty. Anything else is never read nor deleted.
    static bool isPlainFileName(const std::string& fileName);

    // Reads a raw pixel file of the rectangle's size. Throws std::runtime_error when the file is
    // missing or shorter than the size needs, or when the name is not a plain file name.
    static std::shared_ptr<display::BitmapData> getFromByteArrayFile(const std::string& folder,
                                                                     const std::string& fileName,
                                                                     const display::Rect& rect);

    static std::vector<std::uint8_t> pngEncode(const display::BitmapData& bitmap,
                                               bool fastCompression = false);
    static std::vector<std::uint8_t> jpgEncode(const display::BitmapData& bitmap, double quality = 95);

    // Decodes a JPEG or PNG file at its own size. Throws std::runtime_error when the file cannot be
    // read or decoded, or when the name is not a plain file name.
    static std::shared_ptr<display::BitmapData> getFromImageFile(const std::string& folder,
                                                                 const std::string& fileName);

    // The whole file as Base64 text with a line feed after every 76 characters. Throws
    // std::runtime_error when the file cannot be read or the name is not a plain file name.
    static std::string base64FileEncode(const std::string& folder, const std::string& fileName);
};

}  // namespace smudge
