#include "host/media/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

namespace host {
namespace {

// Reduced decoding starts where the picture holds more than four times the pixels it must cover.
constexpr double FarLarger = 0.5;

// A JPEG is complete when its markers run from the start of the image to its end. The decoder
// itself fills a cut-off picture with grey and calls it good.
bool jpegComplete(const uchar* data, qint64 size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    qint64 at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            // Entropy-coded data of a scan, up to the next marker.
            const void* next = std::memchr(data + at, 0xFF, std::size_t(size - at));
            if (!next) return false;
            at = static_cast<const uchar*>(next) - data;
            continue;
        }
        uchar marker = data[at + 1];
        if (marker == 0xD9) return true;
        // Fill bytes, stuffed zeros and restart markers carry no length.
        if (marker == 0xFF || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (at + 3 >= size) return false;
        qint64 length = (qint64(data[at + 2]) << 8) | data[at + 3];
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

bool completeIfJpeg(QFile& file, const QByteArray& format) {
    if (format != "jpeg" && format != "jpg") return true;
    qint64 size = file.size();
    const uchar* data = file.map(0, size);
    if (!data) {
        QByteArray bytes = file.readAll();
        return jpegComplete(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    }
    bool complete = jpegComplete(data, size);
    file.unmap(const_cast<uchar*>(data));
    return complete;
}

}  // namespace

QSize ImageDecoder::decodedSize(QSize upright, QSize cover) {
    if (upright.isEmpty() || cover.isEmpty()) return upright;
    double scale =
        std::max(double(cover.width()) / upright.width(), double(cover.height()) / upright.height());
    if (scale >= FarLarger) return upright;
    return {std::max(1, int(std::ceil(upright.width() * scale))),
            std::max(1, int(std::ceil(upright.height() * scale)))};
}

QImage ImageDecoder::decode(const std::string& path, QSize cover) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "Picture not readable: " << path << "\n";
        return {};
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QByteArray format = reader.format();
    if (format.isEmpty() || !completeIfJpeg(file, format)) {
        std::cerr << "Not a complete picture: " << path << "\n";
        return {};
    }
    file.seek(0);
    QSize stored = reader.size();
    bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    QSize upright = turned ? stored.transposed() : stored;
    QSize wanted = decodedSize(upright, cover);
    if (wanted != upright) reader.setScaledSize(turned ? wanted.transposed() : wanted);
    QImage image = reader.read();
    if (image.isNull())
        std::cerr << "Picture not decoded: " << path << ": " << reader.errorString().toStdString() << "\n";
    return image;
}

}  // namespace host
