#pragma once

#include "display/ColorTransform.h"
#include "display/Filters.h"
#include "display/Geometry.h"
#include "signals/Signal.h"

#include <cstdint>
#include <memory>
#include <vector>

class QImage;

namespace display {

class DisplayObject;

// A 32-bit ARGB pixel buffer. Pixels are read and written unpremultiplied as 0xAARRGGBB; an
// opaque buffer ignores alpha. dispose() frees the pixels at once.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // Wraps an image (converted to the buffer's own format).
    static std::shared_ptr<BitmapData> fromImage(const QImage& image, bool transparent = true);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool disposed() const;
    Rect rect() const { return {0, 0, double(width_), double(height_)}; }

    std::uint32_t getPixel32(int x, int y) const;  // 0 outside the buffer
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rect& rect, std::uint32_t argb);
    void copyPixels(const BitmapData& source, const Rect& sourceRect, Point destination);
    std::shared_ptr<BitmapData> clone() const;

    // Renders a display object (and its children) into the buffer through the matrix, as if the
    // object stood at the root: its own transform, colour transform and blend mode are not used,
    // its filters are.
    void draw(const DisplayObject& source, const Matrix* matrix = nullptr,
              const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::Normal,
              const Rect* clipRect = nullptr, bool smoothing = false);
    void draw(const BitmapData& source, const Matrix* matrix = nullptr,
              BlendMode blendMode = BlendMode::Normal, bool smoothing = false);
    void applyFilter(const Filter& filter);

    // All pixels, row by row, 4 bytes each, big-endian unpremultiplied A R G B.
    std::vector<std::uint8_t> getPixels() const;
    // The same bytes added to the end of `out`, which then needs no second copy.
    void appendPixels(std::vector<std::uint8_t>& out) const;
    // Fills the buffer from bytes in that form; false when there are too few.
    bool setPixels(const std::vector<std::uint8_t>& bytes);

    // The smallest whole-pixel rectangle that holds every pixel differing from `other`, a
    // buffer of the same size; empty when none differs.
    Rect differenceBounds(const BitmapData& other) const;
    // The pixels of a whole-pixel rectangle inside the buffer in the buffer's own form (32-bit
    // premultiplied words, row by row), for copies that go back into a buffer of this kind.
    std::vector<std::uint32_t> ownPixels(const Rect& rect) const;
    // Puts such a copy back; false, changing nothing, when the rectangle is not inside the
    // buffer or the words are not its size.
    bool setOwnPixels(const Rect& rect, const std::vector<std::uint32_t>& words);

    void dispose();

    // Every pixel as a premultiplied 0xAARRGGBB word, row after row with no gap between rows, for
    // code that works on pixels in bulk. Call markChanged() after writing.
    std::uint32_t* premultipliedPixels();
    const std::uint32_t* premultipliedPixels() const;

    // The pixels (premultiplied ARGB32), for code that talks to Qt.
    const QImage& image() const;
    QImage& image();
    // Call after changing image() directly: all of it, only the pixels of `rect`, or only those
    // of each of `rects` (a few small parts of a large picture, told at once).
    void markChanged();
    void markChanged(const Rect& rect);
    void markChanged(const std::vector<Rect>& rects);

    // The pixels of these rectangles changed (all of them before dispose); bitmaps showing them
    // draw those parts again.
    signals::Signal<const std::vector<Rect>&> changed;

private:
    int width_;
    int height_;
    bool transparent_;
    std::unique_ptr<QImage> image_;
};

}  // namespace display
