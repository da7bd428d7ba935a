#include "host/media/ImageDecoder.h"

#include "display/LogLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

namespace host {
namespace {

// Reduced decoding starts where the picture holds more than four times the pixels it must cover.
constexpr double FarLarger = 0.5;

// Reads a file front to back through a small buffer, so checking a large file costs no memory.
class ByteStream {
public:
    explicit ByteStream(QFile& file) : file_(file) {}

    // The next byte, or -1 at the end of the file.
    int next() {
        if (at_ == size_ && !refill()) return -1;
        return buffer_[at_++];
    }
    bool skip(qint64 count) {
        while (count > 0) {
            if (at_ == size_ && !refill()) return false;
            qint64 step = std::min(count, size_ - at_);
            at_ += step;
            count -= step;
        }
        return true;
    }
    // Moves to the next 0xFF byte and consumes it; false at the end of the file.
    bool toNextMarkerByte() {
        for (;;) {
            if (at_ == size_ && !refill()) return false;
            auto* found =
                static_cast<const uchar*>(std::memchr(buffer_ + at_, 0xFF, std::size_t(size_ - at_)));
            if (found) {
                at_ = found - buffer_ + 1;
                return true;
            }
            at_ = size_;
        }
    }

private:
    bool refill() {
        size_ = file_.read(reinterpret_cast<char*>(buffer_), sizeof buffer_);
        at_ = 0;
        return size_ > 0;
    }

    QFile& file_;
    uchar buffer_[64 * 1024];
    qint64 size_ = 0;
    qint64 at_ = 0;
};

// A JPEG is complete when its markers run from the start of the image to its end. The decoder
// itself fills a cut-off picture with grey and calls it good.
bool jpegComplete(QFile& file) {
    ByteStream in(file);
    if (in.next() != 0xFF || in.next() != 0xD8) return false;
    for (;;) {
        // Entropy-coded data of a scan runs up to the next marker.
        if (!in.toNextMarkerByte()) return false;
        int marker = in.next();
        while (marker == 0xFF) marker = in.next();  // fill bytes
        if (marker < 0) return false;
        if (marker == 0xD9) return true;
        // Stuffed zeros and restart markers carry no length.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        int high = in.next(), low = in.next();
        if (low < 0) return false;
        int length = (high << 8) | low;
        if (length < 2 || !in.skip(length - 2)) return false;
    }
}

bool completeIfJpeg(QFile& file, const QByteArray& format) {
    if (format != "jpeg" && format != "jpg") return true;
    file.seek(0);
    return jpegComplete(file);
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
        display::LogLine::of("Picture not readable: ", path);
        return {};
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QByteArray format = reader.format();
    if (format.isEmpty() || !completeIfJpeg(file, format)) {
        display::LogLine::of("Not a complete picture: ", path);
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
        display::LogLine::of("Picture not decoded: ", path, ": ", reader.errorString().toStdString());
    return image;
}

}  // namespace host
