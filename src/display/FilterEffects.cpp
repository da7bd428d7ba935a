/*
 * Rewrites the pixels of a QImage in place for the filters and colour transforms, and reports how
 * far a filter can spread colour. applyFilterToImage first brings the image to premultiplied
 * ARGB32, which the helpers rely on because they read pixels as 32-bit words, and then runs the
 * helper for the kind of filter held. The drop shadow reuses the blur on a tinted silhouette. The
 * image never grows here, so it needs a border of filterMargin around the drawing beforehand, and
 * that figure has to stay in step with the blur and the shadow.
 */
#include "display/Renderer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace display {
namespace {

// One box pass of `width` pixels along rows (horizontal) or columns, on premultiplied pixels.
void boxPass(QImage& image, int width, bool horizontal) {
    if (width <= 1) return;
    const int w = image.width(), h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // An even width reaches one pixel further ahead than behind: 4 gives 1 before and 2 after.
    const int before = (width - 1) / 2, after = width - 1 - before;
    std::vector<std::uint32_t> line(length);
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    const int stride = image.bytesPerLine() / 4;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::uint32_t& {
            return horizontal ? bits[l * stride + i] : bits[i * stride + l];
        };
        // The sums subtract original pixels after their places have been overwritten, so they read
        // from this copy.
        for (int i = 0; i < length; ++i) line[i] = at(i);
        long sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Pixels beyond the ends count as transparent while the divisor stays the full width,
            // so colour fades out at the image's edge.
            if (i < 0 || i >= length) return;
            std::uint32_t p = line[i];
            sum[0] += sign * long(p >> 24);
            sum[1] += sign * long((p >> 16) & 0xFF);
            sum[2] += sign * long((p >> 8) & 0xFF);
            sum[3] += sign * long(p & 0xFF);
        };
        // Primes the window for pixel 0 without its last pixel, which the loop adds first. Each
        // step then costs one addition and one subtraction, whatever the width.
        for (int i = -before; i <= after - 1; ++i) add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + after, 1);
            auto ch = [&](int k) { return std::uint32_t((sum[k] + width / 2) / width); };
            at(i) = (ch(0) << 24) | (ch(1) << 16) | (ch(2) << 8) | ch(3);
            add(i - before, -1);
        }
    }
}

void blur(QImage& image, double blurX, double blurY, int quality) {
    const int wx = BlurFilter::boxWidth(blurX);
    const int wy = BlurFilter::boxWidth(blurY);
    // A quality below 1 still gives one round; blurReach applies the same minimum.
    for (int q = 0; q < std::max(1, quality); ++q) {
        boxPass(image, wx, true);
        boxPass(image, wy, false);
    }
}

void dropShadow(QImage& image, const DropShadowFilter& f) {
    QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t r = (f.color >> 16) & 0xFF, g = (f.color >> 8) & 0xFF, b = f.color & 0xFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        auto* dst = reinterpret_cast<std::uint32_t*>(shadow.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double a = (src[x] >> 24) / 255.0;
            // An inner shadow is cast by the empty area around the shape, so the coverage is
            // inverted.
            if (f.inner) a = 1 - a;
            a = std::clamp(a * f.alpha * f.strength, 0.0, 1.0);
            auto pa = std::uint32_t(a * 255 + 0.5);
            // Colour is scaled by the rounded alpha to stay premultiplied: an opaque source pixel
            // at alpha 0.5 gives 128, and a red of 255 then also becomes 128.
            dst[x] = (pa << 24) | ((r * pa / 255) << 16) | ((g * pa / 255) << 8) | (b * pa / 255);
        }
    }
    blur(shadow, f.blurX, f.blurY, f.quality);
    double rad = f.angle * std::numbers::pi / 180;
    // With y growing downwards, distance 4 at 45 degrees moves the shadow about 2.83 pixels right
    // and down.
    QPointF shift(std::cos(rad) * f.distance, std::sin(rad) * f.distance);
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (f.inner) {
        p.drawImage(0, 0, image);
        // SourceAtop keeps the image's own alpha, so the inner shadow shows only inside the shape.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.drawImage(shift, shadow);
    } else {
        p.drawImage(shift, shadow);
        if (!f.knockout) {
            p.drawImage(0, 0, image);
        } else {
            // DestinationOut erases the shadow where the image is opaque and leaves the image
            // itself undrawn.
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.drawImage(0, 0, image);
        }
    }
    p.end();
    image = out;
}

void colorMatrix(QImage& image, const ColorMatrixFilter& f) {
    const auto& m = f.matrix;
    for (int y = 0; y < image.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The matrix is defined on straight colour, so each pixel is unpremultiplied before
            // and premultiplied again after.
            QRgb c = qUnpremultiply(px[x]);
            double in[4] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c)), double(qAlpha(c))};
            int out[4];
            for (int k = 0; k < 4; ++k) {
                double v = m[k * 5] * in[0] + m[k * 5 + 1] * in[1] + m[k * 5 + 2] * in[2] +
                           m[k * 5 + 3] * in[3] + m[k * 5 + 4];
                // Clamping comes after the offset is added, so a sum of 300 becomes 255 and a
                // negative one 0.
                out[k] = std::clamp(int(std::lround(v)), 0, 255);
            }
            px[x] = qPremultiply(qRgba(out[0], out[1], out[2], out[3]));
        }
    }
}

}  // namespace

void applyFilterToImage(QImage& image, const Filter& filter) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The variant holds one kind at a time, so just one of these three branches runs.
    if (auto* b = std::get_if<BlurFilter>(&filter)) blur(image, b->blurX, b->blurY, b->quality);
    if (auto* d = std::get_if<DropShadowFilter>(&filter)) dropShadow(image, *d);
    if (auto* c = std::get_if<ColorMatrixFilter>(&filter)) colorMatrix(image, *c);
}

namespace {
// Each box pass moves a pixel's colour at most half its whole-pixel width either way.
double blurReach(double blurX, double blurY, int quality) {
    const int widest = std::max(BlurFilter::boxWidth(blurX), BlurFilter::boxWidth(blurY));
    // The extra pixel per pass allows for rounding: a blur of 4 at quality 3 reaches (4 / 2 + 1) *
    // 3 = 9 pixels.
    return double(widest / 2 + 1) * std::max(1, quality);
}
}  // namespace

// A shadow adds its distance to the blur's reach, without sign because a negative one shifts the
// opposite way. The default shadow gives 3 + 4 + 1 = 8. A colour matrix changes pixels where they
// are and needs no margin.
double filterMargin(const Filter& filter) {
    if (auto* b = std::get_if<BlurFilter>(&filter)) return blurReach(b->blurX, b->blurY, b->quality);
    if (auto* d = std::get_if<DropShadowFilter>(&filter))
        return blurReach(d->blurX, d->blurY, d->quality) + std::ceil(std::abs(d->distance)) + 1;
    return 0;
}

void applyColorTransformToImage(QImage& image, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Each channel goes through the transform on its own: a table a channel gives what apply()
    // would, without its arithmetic at every pixel. Drawings are mostly flat colour, so a pixel
    // like the one before takes that one's result.
    std::array<std::array<std::uint8_t, 256>, 4> table;  // alpha, red, green, blue
    for (std::uint32_t v = 0; v < 256; ++v) {
        // Repeats v in all four bytes, so a single call yields the table entries of every channel.
        const std::uint32_t out = ct.apply(v * 0x01010101u);
        for (int channel = 0; channel < 4; ++channel)
            table[std::size_t(channel)][v] = std::uint8_t(out >> (24 - 8 * channel));
    }
    // Without a positive alpha offset, clear pixels are left as they are and skip the tables.
    const bool clearStaysClear = ct.alphaOffset <= 0;
    // The remembered pair starts as the clear pixel and its result, so it is valid before the
    // first pixel has been read.
    QRgb lastIn = 0;
    QRgb lastOut =
        clearStaysClear ? 0 : qPremultiply(qRgba(table[1][0], table[2][0], table[3][0], table[0][0]));
    for (int y = 0; y < image.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (px[x] == lastIn) {
                px[x] = lastOut;
                continue;
            }
            // Keeps the input value before it is overwritten, since the next pixel is compared
            // with the input and not the result.
            lastIn = px[x];
            const QRgb c = qUnpremultiply(px[x]);
            if (qAlpha(c) == 0 && clearStaysClear) {
                lastOut = px[x];
                continue;
            }
            lastOut = qPremultiply(
                qRgba(table[1][qRed(c)], table[2][qGreen(c)], table[3][qBlue(c)], table[0][qAlpha(c)]));
            px[x] = lastOut;
        }
    }
}

}  // namespace display
