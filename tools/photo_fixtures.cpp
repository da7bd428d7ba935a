// Writes the picture files the loader's tests read: one JPEG per EXIF orientation whose upright
// picture is always the same four coloured quarters, a PNG, a 48-megapixel photo stored sideways,
// and broken files. The orientation tags are set afterwards by exiftool (see make-photo-fixtures).
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cstdio>
#include <string>

namespace {

// Red top left, green top right, blue bottom left, yellow bottom right.
QImage quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
    p.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(0, 255, 0));
    p.fillRect(0, height / 2, width / 2, height - height / 2, QColor(0, 0, 255));
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(255, 255, 0));
    return image;
}

// Soft colours running across, so its picture data is much larger than its headers.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * y) % 256));
    return image;
}

QImage rotated(const QImage& image, int degrees) { return image.transformed(QTransform().rotate(degrees)); }

// The pixels as a camera stores them when it tags them with `orientation`: the tag says how to
// turn them upright, so they are the upright picture turned the other way.
QImage storedFor(const QImage& upright, int orientation) {
    switch (orientation) {
        case 2:
            return upright.mirrored(true, false);
        case 3:
            return rotated(upright, 180);
        case 4:
            return upright.mirrored(false, true);
        case 5:
            return rotated(upright, 90).mirrored(true, false);
        case 6:
            return rotated(upright, -90);
        case 7:
            return rotated(upright, 90).mirrored(false, true);
        case 8:
            return rotated(upright, 90);
        default:
            return upright;
    }
}

bool save(const QImage& image, const std::string& path, const char* format, int quality = 90) {
    if (image.save(QString::fromStdString(path), format, quality)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: photo_fixtures FOLDER\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    std::string dir = argv[1];
    QImage upright = quarters(48, 32);
    for (int o = 1; o <= 8; ++o)
        if (!save(storedFor(upright, o), dir + "/orientation-" + std::to_string(o) + ".jpg", "JPEG"))
            return 1;
    if (!save(upright, dir + "/quarters.png", "PNG")) return 1;
    // 8000 x 6000 upright, stored 6000 x 8000 as a phone held sideways does.
    if (!save(storedFor(quarters(8000, 6000), 6), dir + "/huge-48mp.jpg", "JPEG", 50)) return 1;

    // Cut off within its picture data, past every header: the decoder alone would take it.
    if (!save(gradient(320, 240), dir + "/truncated.jpg", "JPEG")) return 1;
    QFile cut(QString::fromStdString(dir + "/truncated.jpg"));
    if (!cut.open(QIODevice::ReadWrite)) return 1;
    cut.resize(cut.size() * 2 / 3);
    QFile text(QString::fromStdString(dir + "/not-a-picture.jpg"));
    if (!text.open(QIODevice::WriteOnly)) return 1;
    text.write("These are words, not a picture.\n");
    QFile empty(QString::fromStdString(dir + "/empty.jpg"));
    if (!empty.open(QIODevice::WriteOnly)) return 1;
    return 0;
}
