// Writes the photo that the Poster script picks from the photo library: a 1600 x 1200 JPEG of a
// sunny park with a kite, drawn with soft light and a little sensor noise, so that it looks and
// compresses like a picture from a phone.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <random>

namespace {

// Paints back to front, each shape covering what lies behind it, then changes the finished pixels
// one by one. Most positions are fractions of the width and height, so the layout follows the size
// asked for.
QImage park(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height * 0.65);
    sky.setColorAt(0, QColor(70, 140, 220));
    sky.setColorAt(1, QColor(190, 225, 250));
    p.fillRect(image.rect(), sky);

    // The last two stops share one colour and differ only in alpha. The glow thus fades to nothing
    // at its radius, 264 pixels at a height of 1200, and filling the whole image leaves the sky
    // beyond it as it was.
    QRadialGradient sun(width * 0.8, height * 0.18, height * 0.22);
    sun.setColorAt(0, QColor(255, 250, 215));
    sun.setColorAt(0.35, QColor(255, 236, 150, 230));
    sun.setColorAt(1, QColor(255, 236, 150, 0));
    p.fillRect(image.rect(), sun);

    p.setPen(Qt::NoPen);
    // cx and cy are fractions of the image, but dx, dy and r are pixels scaled by s alone, so
    // clouds keep their size in a larger picture. At 1600 x 1200 the first puff sits at (352, 240)
    // with radii 91 and 70.
    for (auto [cx, cy, s] : {std::tuple{0.22, 0.2, 1.0}, std::tuple{0.5, 0.12, 0.7}}) {
        p.setBrush(QColor(255, 255, 255, 210));
        for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 70.0}, std::tuple{70.0, 15.0, 55.0},
                                 std::tuple{-70.0, 18.0, 50.0}, std::tuple{25.0, -30.0, 55.0}})
            p.drawEllipse(QPointF(width * cx + dx * s, height * cy + dy * s), r * s * 1.3, r * s);
    }

    QPainterPath far;
    far.moveTo(0, height * 0.62);
    far.cubicTo(width * 0.3, height * 0.5, width * 0.55, height * 0.68, width, height * 0.55);
    // Running down to both bottom corners makes the hill a filled area, with no gap where the
    // nearer hill overlaps it.
    far.lineTo(width, height);
    far.lineTo(0, height);
    p.setBrush(QColor(95, 150, 80));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, height * 0.78);
    near.cubicTo(width * 0.35, height * 0.66, width * 0.7, height * 0.82, width, height * 0.72);
    near.lineTo(width, height);
    near.lineTo(0, height);
    QLinearGradient grass(0, height * 0.7, 0, height);
    grass.setColorAt(0, QColor(120, 185, 70));
    grass.setColorAt(1, QColor(60, 120, 40));
    p.setBrush(grass);
    p.drawPath(near);

    // A tree on the left: trunk and a round crown with light on one side.
    p.setBrush(QColor(110, 75, 45));
    p.drawRect(QRectF(width * 0.12, height * 0.45, width * 0.035, height * 0.3));
    QRadialGradient crown(width * 0.12, height * 0.36, height * 0.2);
    crown.setColorAt(0, QColor(110, 170, 70));
    crown.setColorAt(1, QColor(40, 95, 35));
    p.setBrush(crown);
    p.drawEllipse(QPointF(width * 0.135, height * 0.4), width * 0.1, height * 0.15);

    // A red kite with its string down to the grass.
    QPainterPath kite;
    kite.moveTo(width * 0.62, height * 0.22);
    kite.lineTo(width * 0.68, height * 0.3);
    kite.lineTo(width * 0.62, height * 0.42);
    kite.lineTo(width * 0.56, height * 0.3);
    kite.closeSubpath();
    p.setBrush(QColor(225, 50, 45));
    p.drawPath(kite);
    // Replaces the NoPen set before the clouds, as a line is drawn by the pen alone.
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawLine(QPointF(width * 0.62, height * 0.42), QPointF(width * 0.45, height * 0.85));
    // Painting must be over before the loop below writes to the image's memory directly.
    p.end();

    std::mt19937 noise(7);
    std::normal_distribution<double> grain(0, 4);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int n = int(grain(noise));
            // qRgb keeps only the low eight bits of each channel, so without the clamp 255 + 3
            // would wrap to 2, a dark speck in a bright area. One n for all three channels varies
            // brightness rather than tint.
            auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
            line[x] = qRgb(clamp(qRed(line[x]) + n), clamp(qGreen(line[x]) + n), clamp(qBlue(line[x]) + n));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: poster_photo FILE.jpg\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    // The format is named, so the file is a JPEG whatever its extension.
    if (!park(1600, 1200).save(QString::fromLocal8Bit(argv[1]), "JPEG", 88)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
