/*
 * Resamples an image that is only scaled and moved, which lets columns and rows be worked out
 * apart. tapsAlong finds, for each device column and row, the image pixels to read and their
 * weights; sample then combines the two for each pixel, blending through mix when smoothing.
 * Callers are expected to ask fits first and to pass a rectangle within the one area returns.
 */
#include "display/ScaledImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace display {
namespace {

// Where device pixel `pixel` samples along one axis: the image pixel before the sampling point,
// the one after it and the share of the one after (0 to 256).
struct Tap {
    int before;
    int after;
    quint32 share;
};

std::vector<Tap> tapsAlong(int first, int count, double offset, double scale, int length, bool smooth) {
    std::vector<Tap> taps(std::size_t(std::max(0, count)));
    const int last = length - 1;
    for (int i = 0; i < count; ++i) {
        // Each from its own device position, never by stepping from the one before.
        const double at = (first + i + 0.5 - offset) / scale;
        if (!smooth) {
            // A sample right on the line between two pixels takes the first, as Qt does.
            const int nearest = std::clamp(int(std::ceil(at)) - 1, 0, last);
            // At 2.0 this reads pixel 1, at 2.3 pixel 2.
            taps[std::size_t(i)] = {nearest, nearest, 0};
            continue;
        }
        // Image pixels have their centres at halves, so a sample at 2.75 lies 0.25 past the centre
        // of pixel 2 and takes 64 parts of 256 from pixel 3.
        const double centred = at - 0.5;
        const double below = std::floor(centred);
        const auto share = quint32(std::lround((centred - below) * 256));
        const int before = int(below);
        // Beyond the outermost centres both taps clamp to the same border pixel, so the edge
        // colour is repeated and nothing outside the image is read.
        taps[std::size_t(i)] = {std::clamp(before, 0, last), std::clamp(before + 1, 0, last), share};
    }
    return taps;
}

// `a` and `b` mixed, `share` of 256 parts taken from `b`, on every channel at once.
quint32 mix(quint32 a, quint32 b, quint32 share) {
    // Two channels share a word with eight spare bits above each. The weighted sum is at most 255
    // * 256, which fits in 16 bits, so no channel carries into the next. With a share of 64,
    // channels of 100 and 200 give 32000 / 256 = 125.
    const quint32 keep = 256 - share;
    const quint32 redBlue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * share) >> 8) & 0xFF00FF;
    const quint32 alphaGreen = (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * share) & 0xFF00FF00;
    return redBlue | alphaGreen;
}

}  // namespace

bool ScaledImage::fits(const QTransform& toDevice) {
    const auto powerOfTwo = [](double scale) {
        int exponent = 0;
        // frexp returns exactly 0.5 for powers of two alone: 4 is 0.5 * 8, while 3 is 0.75 * 4.
        return std::frexp(scale, &exponent) == 0.5;
    };
    return toDevice.type() == QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0 &&
           !(powerOfTwo(toDevice.m11()) && powerOfTwo(toDevice.m22()));
}

QRect ScaledImage::area(QSize size, const QTransform& toDevice) {
    // A pixel belongs to the image from the edge its centre reaches: an edge at 2.5 starts at
    // pixel 2, one at 2.6 at pixel 3. Using the same rule for the far edge keeps adjoining images
    // from overlapping or leaving a gap.
    const auto firstCovered = [](double edge) { return int(std::ceil(edge - 0.5)); };
    const int left = firstCovered(toDevice.dx());
    const int top = firstCovered(toDevice.dy());
    const int right = firstCovered(toDevice.dx() + size.width() * toDevice.m11());
    const int bottom = firstCovered(toDevice.dy() + size.height() * toDevice.m22());
    return QRect(left, top, right - left, bottom - top);
}

QImage ScaledImage::sample(const QImage& image, const QTransform& toDevice, QRect area, bool smooth) {
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return out;
    // The loops read 32-bit pixels, and blending needs premultiplied ones, or the colour of
    // transparent pixels would bleed into their neighbours.
    const QImage source =
        image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto columns =
        tapsAlong(area.left(), area.width(), toDevice.dx(), toDevice.m11(), source.width(), smooth);
    const auto rows =
        tapsAlong(area.top(), area.height(), toDevice.dy(), toDevice.m22(), source.height(), smooth);
    for (int y = 0; y < area.height(); ++y) {
        const Tap& row = rows[std::size_t(y)];
        const auto* above = reinterpret_cast<const quint32*>(source.constScanLine(row.before));
        const auto* below = reinterpret_cast<const quint32*>(source.constScanLine(row.after));
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        if (!smooth) {
            for (int x = 0; x < area.width(); ++x) line[x] = above[columns[std::size_t(x)].before];
            continue;
        }
        for (int x = 0; x < area.width(); ++x) {
            const Tap& column = columns[std::size_t(x)];
            const quint32 top = mix(above[column.before], above[column.after], column.share);
            const quint32 bottom = mix(below[column.before], below[column.after], column.share);
            line[x] = mix(top, bottom, row.share);
        }
    }
    return out;
}

}  // namespace display
