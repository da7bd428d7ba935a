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

// What shows around a picture fitted into a size of another shape: one colour (0xAARRGGBB,
// transparent unless given), or on each side the mean colour of the picture's own edge there, so
// that a picture whose edges are its paper or its background lies on them.
struct ContainMargin {
    std::uint32_t argb = 0x00000000;
    bool fromEdges = false;
};

// Every pixel the app keeps on the device passes through here. A raw pixel file (".ba") is a
// 16-byte header (8 bytes of signature, then the width and the height as big-endian 32-bit
// numbers) and the pixels row by row, 4 bytes each (A, R, G, B, not premultiplied), so a picture
// reads back at the size it was written with on any screen. Files written before the header are
// the pixels alone, and read at the size the reader expects. Writes go through the writer queue;
// reads are synchronous.
class BitmapDataUtil final {
public:
    static constexpr std::size_t RawHeaderBytes = 16;  // before the pixels of a raw pixel file

    // A bitmap of the given size that the source covers, centred and scaled proportionally, on
    // black. A source that already has the size is returned itself and never disposed.
    static std::shared_ptr<display::BitmapData> resizeBitmapData(
        const std::shared_ptr<display::BitmapData>& source, double width, double height,
        bool disposeSource = false);
    using Margin = ContainMargin;
    static constexpr Margin EdgeColours{0x00000000, true};

    // The source scaled smoothly, proportionally and centred so that it fits whole inside the
    // given size, on the margin: a saved picture on a canvas or in a slot of another shape loses
    // nothing. A source of that size is returned itself.
    static std::shared_ptr<display::BitmapData> containBitmapData(
        const std::shared_ptr<display::BitmapData>& source, int width, int height, Margin margin = {});

    // The mean colour, opaque 0xFFRRGGBB, of the whole pixels of a rectangle inside the bitmap.
    static std::uint32_t meanColour(const display::BitmapData& bitmap, const display::Rect& pixels);

    // Queues the bitmap for writing into `folder` of the app's storage directory and returns the
    // file name at once: `fileName` as given, or else a new UUID with the extension. No
    // extension writes a raw pixel file (".ba"), "png" a PNG, any other a JPEG of `quality`. An
    // empty name or extension counts as none.
    static std::string saveToFile(const display::BitmapData& bitmap, const std::string& folder,
                                  const std::string& fileName = {}, const std::string& extension = {},
                                  int quality = 95);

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

    // Reads a raw pixel file at the size it was written with: the size in its header, or the
    // rectangle's size for a file without one. Throws std::runtime_error when the file is
    // missing, when its length is not exactly what that size needs (a file cut short, or one
    // written on a screen of another size before files had a header), or when the name is not a
    // plain file name.
    static std::shared_ptr<display::BitmapData> getFromByteArrayFile(const std::string& folder,
                                                                     const std::string& fileName,
                                                                     const display::Rect& rect);
    // Every byte of a file. Throws std::runtime_error when it cannot be read or the name is not
    // a plain file name.
    static std::vector<std::uint8_t> readFileBytes(const std::string& folder, const std::string& fileName);
    // Decodes a PNG or JPEG file at its own size. Throws std::runtime_error when it cannot be read
    // or decoded, or when the name is not a plain file name.
    static std::shared_ptr<display::BitmapData> getFromImageFile(const std::string& folder,
                                                                 const std::string& fileName);

    static std::vector<std::uint8_t> pngEncode(const display::BitmapData& bitmap,
                                               bool fastCompression = false);
    static std::vector<std::uint8_t> jpgEncode(const display::BitmapData& bitmap, double quality = 95);

    // The whole file as Base64 text with a line feed after every 76 characters. Throws
    // std::runtime_error when the file cannot be read or the name is not a plain file name.
    static std::string base64FileEncode(const std::string& folder, const std::string& fileName);
};

}  // namespace smudge
