/*
 * Turns a rectangle of pixels into one self-describing byte vector and back. take writes the
 * signature and rectangle, then lets zlib compress straight into the space behind them. fromBytes
 * checks only length and signature, so a damaged stream is first noticed in applyTo, which unpacks
 * into a buffer of its own and touches the bitmap only once the size proves right.
 */
#include "smudge/utils/PixelPatch.h"

#include "display/BitmapData.h"
#include "smudge/utils/BigEndian.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include <zlib.h>

namespace smudge {
namespace {

constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'A', 'T', '\r', '\n', 0x1A, '\n'};
// Signature plus four 4-byte numbers: 8 + 16 = 24, the offset at which the zlib stream starts.
constexpr std::size_t HeaderSize = Signature.size() + 16;
// The rectangles of a stroke are small and flat: the fastest level already packs them tightly.
constexpr int Level = Z_BEST_SPEED;

}  // namespace

PixelPatch PixelPatch::take(const display::BitmapData& bitmap, const display::Rect& rect) {
    const auto words = bitmap.ownPixels(rect);
    const auto rawSize = uLong(words.size() * sizeof(std::uint32_t));
    std::vector<std::uint8_t> bytes(Signature.begin(), Signature.end());
    for (double side : {rect.x, rect.y, rect.width, rect.height})
        BigEndian::append(bytes, std::uint32_t(side));
    // compressBound gives the worst case, so the buffer is first made that large; compress2 then
    // replaces packed with the real length, to which the vector is cut.
    uLongf packed = compressBound(rawSize);
    bytes.resize(HeaderSize + packed);
    if (compress2(bytes.data() + HeaderSize, &packed, reinterpret_cast<const Bytef*>(words.data()), rawSize,
                  Level) != Z_OK)
        throw std::bad_alloc();
    bytes.resize(HeaderSize + packed);
    bytes.shrink_to_fit();
    return PixelPatch(rect, std::move(bytes));
}

std::optional<PixelPatch> PixelPatch::fromBytes(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < HeaderSize || !std::equal(Signature.begin(), Signature.end(), bytes.begin()))
        return std::nullopt;
    const display::Rect rect{double(BigEndian::at(&bytes[8])), double(BigEndian::at(&bytes[12])),
                             double(BigEndian::at(&bytes[16])), double(BigEndian::at(&bytes[20]))};
    return PixelPatch(rect, std::move(bytes));
}

bool PixelPatch::applyTo(display::BitmapData& bitmap) const {
    const display::Rect whole = bitmap.rect();
    if (rect_.x + rect_.width > whole.width || rect_.y + rect_.height > whole.height) return false;
    std::vector<std::uint32_t> words(std::size_t(rect_.width) * std::size_t(rect_.height));
    uLongf rawSize = uLongf(words.size() * sizeof(std::uint32_t));
    // uncompress overwrites rawSize with what it produced, so the wanted size is kept apart: a 10
    // by 4 rectangle must yield exactly 160 bytes.
    const uLongf expected = rawSize;
    if (uncompress(reinterpret_cast<Bytef*>(words.data()), &rawSize, bytes_.data() + HeaderSize,
                   uLong(bytes_.size() - HeaderSize)) != Z_OK ||
        rawSize != expected)
        return false;
    return bitmap.setOwnPixels(rect_, words);
}

}  // namespace smudge
