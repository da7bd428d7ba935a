/*
 * Keeps a picture in a single QImage of 32-bit words and converts between that stored form and the
 * unpremultiplied colours that callers pass in and get back. The editing methods change the image
 * first and then go through markChanged, which dispatches the touched area so that subscribers can
 * redraw just that part. Block copies with ownPixels and setOwnPixels skip the colour conversion
 * and so lose nothing. Disposal leaves the size in place but the image pointer null; from then on
 * image() throws, while methods that test the pointer first may return quietly instead.
 */
#include "display/BitmapData.h"

#include "display/DisplayObject.h"
#include "display/Renderer.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace display {
namespace {
// Both formats use one 32-bit word per pixel, which the row loops and the width times 4 row sizes
// below rely on.
QImage::Format formatFor(bool transparent) {
    return transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(width), height_(height), transparent_(transparent) {
    // Checked before allocation, so a bad size raises invalid_argument, and bad_alloc is left for
    // an image that Qt could not create.
    if (width <= 0 || height <= 0) throw std::invalid_argument("Invalid BitmapData.");
    image_ = std::make_unique<QImage>(width, height, formatFor(transparent));
    if (image_->isNull()) throw std::bad_alloc();
    if (!transparent) fillArgb |= 0xFF000000;
    image_->fill(QColor::fromRgba(fillArgb));
}

// Defined here because the header only forward-declares QImage, and unique_ptr needs the complete
// type to delete it.
BitmapData::~BitmapData() = default;

// The buffer filled with 0 is only a holder: its image is replaced by the converted one. When the
// format already matches, Qt shares the pixels and copies them at the first write while they are
// shared.
std::shared_ptr<BitmapData> BitmapData::fromImage(const QImage& image, bool transparent) {
    auto data =
        std::make_shared<BitmapData>(std::max(1, image.width()), std::max(1, image.height()), transparent, 0);
    *data->image_ = image.convertToFormat(formatFor(transparent));
    return data;
}

bool BitmapData::disposed() const { return !image_; }

const QImage& BitmapData::image() const {
    if (!image_) throw std::logic_error("Invalid BitmapData.");
    return *image_;
}

QImage& BitmapData::image() {
    if (!image_) throw std::logic_error("Invalid BitmapData.");
    return *image_;
}

// Rows of 32-bit pixels are always whole words long, so they follow each other without a gap.
std::uint32_t* BitmapData::premultipliedPixels() { return reinterpret_cast<std::uint32_t*>(image().bits()); }

// constBits() avoids the deep copy that bits() makes when the image's pixels are shared.
const std::uint32_t* BitmapData::premultipliedPixels() const {
    return reinterpret_cast<const std::uint32_t*>(image().constBits());
}

void BitmapData::markChanged() { changed.dispatch({rect()}); }

void BitmapData::markChanged(const Rect& touched) { markChanged(std::vector<Rect>{touched}); }

// Each rectangle is widened to whole pixels and cut to the buffer, and those left empty are
// dropped. In a 100 by 50 buffer, {90, 40, 20, 20} is told as {90, 40, 10, 10}. If nothing
// remains, subscribers are not called.
void BitmapData::markChanged(const std::vector<Rect>& rects) {
    std::vector<Rect> inside;
    inside.reserve(rects.size());
    for (const Rect& r : rects) {
        const Rect cut = outwardToPixels(r, 0).intersected(rect());
        if (!cut.isEmpty()) inside.push_back(cut);
    }
    if (!inside.empty()) changed.dispatch(inside);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (!image_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    QRgb p = qUnpremultiply(image_->pixel(x, y));
    return transparent_ ? p : (p | 0xFF000000);
}

// Storing premultiplied loses colour at low alpha: 0x80FF0000 is kept as 0x80800000, but
// 0x00FF0000 is kept as 0 and reads back as 0. Positions outside the buffer are ignored.
void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (!image_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000;
    image_->setPixel(x, y, qPremultiply(argb));
    markChanged({double(x), double(y), 1, 1});
}

void BitmapData::fillRect(const Rect& rect, std::uint32_t argb) {
    if (!image_) return;
    if (!transparent_) argb |= 0xFF000000;
    // Rounds outward to whole pixels: x 0.5 with width 1 fills columns 0 and 1.
    const QRect filled = QRectF(rect.x, rect.y, rect.width, rect.height).toAlignedRect();
    QPainter p(image_.get());
    // Source mode replaces pixels instead of blending, so a transparent fill clears what was
    // there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(filled, QColor::fromRgba(argb));
    p.end();
    markChanged({double(filled.x()), double(filled.y()), double(filled.width()), double(filled.height())});
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect, Point destination) {
    if (!image_) return;
    QPainter p(image_.get());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(destination.x, destination.y), source.image(),
                QRectF(sourceRect.x, sourceRect.y, sourceRect.width, sourceRect.height));
    // Painting ends before subscribers are told, so they find the finished pixels.
    p.end();
    markChanged({destination.x, destination.y, sourceRect.width, sourceRect.height});
}

// copy() duplicates the pixels at once, so the two buffers are independent. Subscribers are not
// carried over, and a disposed buffer throws.
std::shared_ptr<BitmapData> BitmapData::clone() const {
    auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    *copy->image_ = image().copy();
    return copy;
}

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rect* clipRect, bool smoothing) {
    if (!image_) throw std::logic_error("Invalid BitmapData.");
    QTransform placement = matrix ? toQTransform(*matrix) : QTransform();
    ColorTransform ct = colorTransform ? *colorTransform : ColorTransform{};
    // Only where the source's pixels land changes; filters spread them further.
    const Rect local = source.visibleLocalBounds();
    if (local.isEmpty()) return;
    // The extra pixel allows for edges softened by smoothing. The area is worked out before
    // painting, so a source that lands wholly outside the clip or the buffer costs no rendering.
    Rect touched = outwardToPixels((matrix ? *matrix : Matrix{}).mapRect(local), source.effectReach() + 1);
    if (clipRect) touched = touched.intersected(outwardToPixels(*clipRect, 0));
    touched = touched.intersected(rect());
    if (touched.isEmpty()) return;
    // The painter lives only inside this lambda, so the target is finished when it returns and the
    // layer can then be drawn from.
    auto paint = [&](QImage& target) {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
        if (clipRect) p.setClipRect(QRectF(clipRect->x, clipRect->y, clipRect->width, clipRect->height));
        Renderer r(p, true);
        r.renderRoot(source, placement, ct);
    };
    // The source is first put together on a transparent layer and then multiplied as one picture;
    // otherwise its overlapping parts would not be combined normally among themselves. Untouched
    // layer pixels leave the buffer as it was.
    if (blendMode == BlendMode::Multiply) {
        QImage layer(image_->size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        paint(layer);
        QPainter p(image_.get());
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.drawImage(0, 0, layer);
    } else {
        paint(*image_);
    }
    markChanged(touched);
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, BlendMode blendMode, bool smoothing) {
    if (!image_) throw std::logic_error("Invalid BitmapData.");
    QPainter p(image_.get());
    p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
    if (matrix) p.setWorldTransform(toQTransform(*matrix));
    p.setCompositionMode(compositionFor(blendMode));
    p.drawImage(0, 0, source.image());
    p.end();
    markChanged(outwardToPixels((matrix ? *matrix : Matrix{}).mapRect(source.rect()), 1));
}

void BitmapData::applyFilter(const Filter& filter) {
    if (!image_) return;
    // The filter runs on a premultiplied copy, whatever the buffer's format, and the result is
    // converted back.
    QImage work = image_->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    applyFilterToImage(work, filter);
    *image_ = work.convertToFormat(formatFor(transparent_));
    markChanged();
}

std::vector<std::uint8_t> BitmapData::getPixels() const {
    std::vector<std::uint8_t> out;
    appendPixels(out);
    return out;
}

void BitmapData::appendPixels(std::vector<std::uint8_t>& out) const {
    const QImage& img = image();
    std::size_t i = out.size();
    // Grown once, with the product taken in size_t so that a large picture does not overflow int.
    out.resize(i + std::size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < width_; ++x) {
            // Shifting the word makes the byte order the same on every machine: 0xFF102030 gives
            // FF 10 20 30.
            QRgb p = transparent_ ? qUnpremultiply(line[x]) : (line[x] | 0xFF000000);
            out[i++] = std::uint8_t(p >> 24);
            out[i++] = std::uint8_t(p >> 16);
            out[i++] = std::uint8_t(p >> 8);
            out[i++] = std::uint8_t(p);
        }
    }
}

bool BitmapData::setPixels(const std::vector<std::uint8_t>& bytes) {
    QImage& img = image();
    // Tested before the first write, so a refusal leaves the buffer untouched; surplus bytes are
    // ignored.
    if (bytes.size() < std::size_t(width_) * height_ * 4) return false;
    std::size_t i = 0;
    for (int y = 0; y < height_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            QRgb p = (QRgb(bytes[i]) << 24) | (QRgb(bytes[i + 1]) << 16) | (QRgb(bytes[i + 2]) << 8) |
                     bytes[i + 3];
            i += 4;
            line[x] = transparent_ ? qPremultiply(p) : (p | 0xFF000000);
        }
    }
    markChanged();
    return true;
}

// Narrows from all four sides in one pass. If row 3 differs in columns 5 to 8 and row 7 only in
// column 6, the result is {5, 3, 4, 5}. Comparing a transparent buffer with an opaque one throws,
// as their formats differ.
Rect BitmapData::differenceBounds(const BitmapData& other) const {
    const QImage& mine = image();
    const QImage& theirs = other.image();
    if (mine.size() != theirs.size() || mine.format() != theirs.format())
        throw std::invalid_argument("Bitmaps of different sizes.");
    // These starting values make the first differing row be searched across its full width.
    int left = width_, right = -1, top = -1, bottom = -1;
    const auto rowBytes = std::size_t(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        auto* a = reinterpret_cast<const QRgb*>(mine.constScanLine(y));
        auto* b = reinterpret_cast<const QRgb*>(theirs.constScanLine(y));
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        // Only the columns outside what is known to differ need looking at.
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        x = width_ - 1;
        while (x > right && a[x] == b[x]) --x;
        right = std::max(right, x);
    }
    if (top < 0) return {};
    return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

namespace {
// The range tests come first, so int() is only applied to values that fit. {2.5, 0, 1, 1} is
// refused, while an empty rectangle on the far edge passes.
bool insideWhole(const Rect& r, int width, int height) {
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x + r.width <= width &&
           r.y + r.height <= height && r.x == int(r.x) && r.y == int(r.y) && r.width == int(r.width) &&
           r.height == int(r.height);
}
}  // namespace

std::vector<std::uint32_t> BitmapData::ownPixels(const Rect& rect) const {
    const QImage& img = image();
    if (!insideWhole(rect, width_, height_)) throw std::invalid_argument("Rectangle outside the BitmapData.");
    const int x = int(rect.x), w = int(rect.width);
    // For {4, 1, 3, 2} this is 6 words: columns 4 to 6 of row 1, then of row 2.
    std::vector<std::uint32_t> words(std::size_t(w) * std::size_t(rect.height));
    auto out = words.begin();
    for (int y = int(rect.y); y < int(rect.y + rect.height); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y)) + x;
        out = std::copy(line, line + w, out);
    }
    return words;
}

// The words are stored unconverted, so they must come from a buffer with the same transparency.
bool BitmapData::setOwnPixels(const Rect& rect, const std::vector<std::uint32_t>& words) {
    QImage& img = image();
    if (!insideWhole(rect, width_, height_) ||
        words.size() != std::size_t(rect.width) * std::size_t(rect.height))
        return false;
    const int x = int(rect.x), w = int(rect.width);
    auto in = words.begin();
    for (int y = int(rect.y); y < int(rect.y + rect.height); ++y, in += w)
        std::copy(in, in + w, reinterpret_cast<QRgb*>(img.scanLine(y)) + x);
    markChanged(rect);
    return true;
}

void BitmapData::dispose() {
    // A second call does nothing, so disposal is announced once.
    if (!image_) return;
    // Told first, so that bitmaps showing it still know where it was drawn.
    markChanged();
    image_.reset();
}

}  // namespace display
