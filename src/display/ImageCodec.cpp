/*
 * Converts bitmaps to PNG or JPEG bytes and back, entirely in memory, through Qt's image reader
 * and writer. Both encoders first choose a pixel format that suits the file type and then share
 * one helper, which throws on failure, whereas decoding reports failure with a null pointer.
 */
#include "display/ImageCodec.h"

#include "display/BitmapData.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace display {
namespace {

// A quality of -1 leaves the choice to Qt's default for the format.
std::vector<std::uint8_t> encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode " + std::string(format) + ": " +
                                 writer.errorString().toStdString());
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::uint8_t> ImageCodec::encodePng(const BitmapData& bitmap, bool fastCompression) {
    // Qt maps PNG "quality" onto the zlib level: 100 is none, 0 the strongest, -1 the default.
    constexpr int FastQuality = 80;
    // An opaque bitmap is written from a format without alpha, so the file carries no transparency
    // channel.
    QImage image = bitmap.transparent() ? bitmap.image().convertToFormat(QImage::Format_ARGB32)
                                        : bitmap.image().convertToFormat(QImage::Format_RGB32);
    return encode(image, "png", fastCompression ? FastQuality : -1);
}

std::vector<std::uint8_t> ImageCodec::encodeJpeg(const BitmapData& bitmap, int quality) {
    // JPEG has no alpha channel. Clamping also keeps a negative quality from selecting Qt's
    // default: -1 becomes 1, and 150 becomes 100.
    return encode(bitmap.image().convertToFormat(QImage::Format_RGB32), "jpeg", std::clamp(quality, 1, 100));
}

std::shared_ptr<BitmapData> ImageCodec::decode(const std::vector<std::uint8_t>& bytes) {
    // The buffer reads from this copy, so it must outlive the buffer and the reader.
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // No format is named, so Qt works it out from the bytes.
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return BitmapData::fromImage(image, true);
}

}  // namespace display
