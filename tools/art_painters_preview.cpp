// Preview of the painters' artwork as Qt's SVG renderer draws it.
//
// Reads a library manifest (following its "include"s), builds a class at a frame the way the
// manifest describes it (children, x, y, scale, rotation, alpha, full tint, origin) and writes a
// PNG. A scene file places several classes on one picture (used to try face parts together and
// flowers around the vase). This is an artist's tool only; the app has its own asset library.
//
// Build:  g++ -std=c++20 -O1 tools/art_painters_preview.cpp -o /tmp/art_preview \
//             $(pkg-config --cflags --libs Qt6Gui Qt6Svg) -fPIC
// Use:    QT_QPA_PLATFORM=offscreen /tmp/art_preview assets/library.json class NAME FRAME OUT.png [SCALE]
// [#BG]
//         QT_QPA_PLATFORM=offscreen /tmp/art_preview assets/library.json scene SCENE.json OUT.png
//         QT_QPA_PLATFORM=offscreen /tmp/art_preview assets/library.json bounds SVG-FILE ELEMENT-ID...
//
// Scene file: {"width": W, "height": H, "background": "#RRGGBB", "scale": S,
//              "items": [{"class": NAME, "frame": N, "x": X, "y": Y, "scale": S,
//                         "tints": {"flower/petal_1": "#RRGGBB", ...},
//                         "stem": [sx, sy, cx, cy, thickness, "#RRGGBB"]}]}
// A "tints" key is a path of child names; "flower/petal_3/*" tints every child of petal_3 by
// the colours listed in "partTints" instead.

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <cstdio>
#include <memory>

namespace {

// Folder of the manifest named on the command line. SVG paths are resolved against it, even those
// in included manifests, whereas an "include" path is resolved against the manifest that contains
// it.
QString baseDir;
// One flat set of names for all manifests, filled before anything is drawn.
QMap<QString, QJsonObject> classes;
// Parsed files, keyed by the path as the manifest writes it.
QMap<QString, std::shared_ptr<QSvgRenderer>> svgs;

// Adds a manifest and, by recursion, its includes to the shared class map. A file that cannot be
// read or parsed ends the tool with status 2, at any depth.
void loadManifest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    QJsonParseError err;
    auto doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (doc.isNull()) {
        std::fprintf(stderr, "%s: %s at %d\n", qPrintable(path), qPrintable(err.errorString()), err.offset);
        std::exit(2);
    }
    auto root = doc.object();
    auto dir = QFileInfo(path).absolutePath();
    // Includes go first, so a manifest's own class replaces an included one of the same name; the
    // message below only reports it.
    for (auto inc : root.value("include").toArray()) loadManifest(dir + "/" + inc.toString());
    auto cls = root.value("classes").toObject();
    for (auto it = cls.begin(); it != cls.end(); ++it) {
        if (classes.contains(it.key()))
            std::fprintf(stderr, "class defined twice: %s\n", qPrintable(it.key()));
        classes[it.key()] = it.value().toObject();
    }
}

std::shared_ptr<QSvgRenderer> svg(const QString& file) {
    auto it = svgs.find(file);
    if (it != svgs.end()) return *it;
    auto r = std::make_shared<QSvgRenderer>(baseDir + "/" + file);
    if (!r->isValid()) std::fprintf(stderr, "invalid svg: %s\n", qPrintable(file));
    // An invalid file is kept as well, so it is parsed and reported once, however many children
    // use it.
    svgs[file] = r;
    return r;
}

// Finds what a class shows at a frame, chosen by number from 1 or by label. A class with a plain
// "children" list looks the same at every frame, so the choice is ignored. If nothing matches, a
// message is printed and the empty list draws nothing.
QJsonArray frameChildren(const QJsonObject& cls, const QJsonValue& frameSel) {
    if (cls.contains("children")) return cls.value("children").toArray();
    auto frames = cls.value("frames").toArray();
    int wanted = 1;
    if (frameSel.isDouble()) wanted = frameSel.toInt();
    int n = 1;
    for (auto fv : frames) {
        auto fr = fv.toObject();
        if (frameSel.isString() && fr.value("label").toString() == frameSel.toString())
            return fr.value("children").toArray();
        // An entry covers "hold" frames, one by default. With holds of 3, 1 and 2, n is 1, 4 and 5
        // at the three entries, so frame 4 picks the second and frame 6 the third.
        int hold = fr.value("hold").toInt(1);
        if (frameSel.isDouble() && wanted >= n && wanted < n + hold) return fr.value("children").toArray();
        n += hold;
    }
    std::fprintf(stderr, "frame not found\n");
    return {};
}

// Colours a scene gives to single objects, found by the path of child names that drawChild()
// builds. It is passed unchanged through the whole recursion.
struct Overrides {
    QJsonObject tints;      // path -> colour
    QJsonObject partTints;  // path -> [colours] for children of that object
};

// Declared ahead because the functions call each other in a circle: a class draws its children,
// and a child may be a class again.
void drawClass(QPainter& p, const QString& name, const QJsonValue& frame, const QString& path,
               const Overrides& ov);

void drawChildren(QPainter& p, const QJsonArray& children, const QString& path, const Overrides& ov,
                  const QJsonArray* partColours);

// Draws one child and everything below it: places it, settles its tint, then paints it directly or
// through a layer. A non-empty forcedTint comes from the parent's "partTints" list and goes before
// the child's own tint.
void drawChild(QPainter& p, const QJsonObject& c, const QString& path, const Overrides& ov,
               const QString& forcedTint) {
    // A child without a name adds nothing to the path, so a petal_1 inside an unnamed child of
    // flower is still "flower/petal_1".
    QString childPath = path;
    if (c.contains("name"))
        childPath = path.isEmpty() ? c.value("name").toString() : path + "/" + c.value("name").toString();
    if (c.contains("visible") && !c.value("visible").toBool()) return;
    p.save();
    // Qt applies the last of these calls first: the child is scaled, then rotated, then moved. Its
    // x and y are therefore in the parent's units, whatever its own scale.
    p.translate(c.value("x").toDouble(), c.value("y").toDouble());
    p.rotate(c.value("rotation").toDouble());
    p.scale(c.value("scaleX").toDouble(1), c.value("scaleY").toDouble(1));
    double alpha = c.value("alpha").toDouble(1);
    QString tint = forcedTint;
    if (tint.isEmpty()) tint = c.value("tint").toString();
    // An override for this exact path beats both the forced tint and the manifest's.
    if (ov.tints.contains(childPath)) tint = ov.tints.value(childPath).toString();
    // parts points into partArr, which has to live until paint has run; null means no list was
    // given for this path.
    const QJsonArray* parts = nullptr;
    QJsonArray partArr;
    if (ov.partTints.contains(childPath)) {
        partArr = ov.partTints.value(childPath).toArray();
        parts = &partArr;
    }

    // Takes the painter as an argument because it draws either on the target or on a layer. If a
    // child has several of the keys, "svg" goes before "class" and "class" before "group".
    auto paint = [&](QPainter& q) {
        if (c.contains("svg")) {
            auto r = svg(c.value("svg").toString());
            auto el = c.value("element").toString();
            if (el.isEmpty()) {
                // The rectangle keeps the drawing in its own coordinates, and an element at its
                // place within the file. Without it Qt would stretch the drawing over the whole
                // device.
                r->render(&q, r->viewBoxF());
            } else {
                if (!r->elementExists(el))
                    std::fprintf(stderr, "missing element %s in %s\n", qPrintable(el),
                                 qPrintable(c.value("svg").toString()));
                r->render(&q, el, r->boundsOnElement(el));
            }
        } else if (c.contains("class")) {
            auto frameSel = c.contains("frame") ? c.value("frame") : QJsonValue(1);
            if (parts) {
                // Does the work of drawClass() here, because that function has no way to hand part
                // colours to the class's direct children. The origin shift needs no save, as q is
                // either restored at the end of drawChild() or thrown away with its layer.
                auto cls = classes.value(c.value("class").toString());
                auto o = cls.value("origin").toArray();
                q.translate(-o.at(0).toDouble(), -o.at(1).toDouble());
                drawChildren(q, frameChildren(cls, frameSel), childPath, ov, parts);
            } else {
                drawClass(q, c.value("class").toString(), frameSel, childPath, ov);
            }
        } else if (c.contains("group")) {
            drawChildren(q, c.value("group").toArray(), childPath, ov, parts);
        }
    };

    // Fading must treat the child as one picture. If two overlapping parts were each drawn at
    // alpha 0.5, the overlap would be 0.75 covered; in a layer they are drawn solid and faded
    // together.
    if (tint.isEmpty() && alpha >= 1) {
        paint(p);
    } else {
        // Draw into a layer of the device's size, colour it, then composite.
        QImage* dev = static_cast<QImage*>(p.device());
        QImage layer(dev->size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter q(&layer);
            q.setRenderHint(QPainter::Antialiasing);
            // With the same transform the layer matches the device pixel for pixel, so it can be
            // laid back at 0, 0 without one.
            q.setWorldTransform(p.worldTransform());
            paint(q);
            if (!tint.isEmpty()) {
                q.resetTransform();
                // SourceIn keeps the coverage of each pixel and replaces its colour: a
                // half-covered edge pixel becomes half-covered in the tint. As this runs over the
                // finished layer, a tinted parent hides the tints of its children. The transform
                // is reset first so that the rectangle covers the whole layer.
                q.setCompositionMode(QPainter::CompositionMode_SourceIn);
                q.fillRect(layer.rect(), QColor(tint));
            }
        }
        p.save();
        p.resetTransform();
        // Nested alphas multiply: a child at 0.5 is already faded inside its parent's layer, and a
        // parent at 0.5 brings it to 0.25.
        p.setOpacity(p.opacity() * alpha);
        p.drawImage(0, 0, layer);
        p.restore();
    }
    p.restore();
}

void drawChildren(QPainter& p, const QJsonArray& children, const QString& path, const Overrides& ov,
                  const QJsonArray* partColours) {
    // Counts hidden children too, so a part's colour depends on its place in the list. Colours
    // repeat when they run out: with three, the fourth child has k = 3 and gets the first again.
    // An empty list forces nothing.
    int k = 0;
    for (auto cv : children) {
        QString forced;
        if (partColours && !partColours->isEmpty())
            forced = partColours->at(k % partColours->size()).toString();
        drawChild(p, cv.toObject(), path, ov, forced);
        ++k;
    }
}

void drawClass(QPainter& p, const QString& name, const QJsonValue& frame, const QString& path,
               const Overrides& ov) {
    // Only this class is left out; the rest of the picture is still drawn.
    if (!classes.contains(name)) {
        std::fprintf(stderr, "unknown class %s\n", qPrintable(name));
        return;
    }
    auto cls = classes.value(name);
    p.save();
    auto o = cls.value("origin").toArray();
    // Puts the class's origin on the point where its user placed it: with an origin of [40, 60],
    // artwork at (40, 60) lands on that point.
    if (o.size() == 2) p.translate(-o.at(0).toDouble(), -o.at(1).toDouble());
    drawChildren(p, frameChildren(cls, frame), path, ov, nullptr);
    p.restore();
}

// Cuts the picture to its non-transparent pixels plus a margin. Where the margin reaches past the
// edge, copy() fills in transparent pixels. Rows are read as QRgb, so the image must have 32 bits
// a pixel.
QImage autocrop(const QImage& img, int margin) {
    // The limits start inside out, so the first visible pixel sets all four. x1 is still -1 if
    // there was none, and the picture is then returned whole.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return img;
    // Both limits are inclusive, hence the + 1: pixels 10 to 19 with a margin of 4 give a start of
    // 6 and a width of 18.
    return img.copy(x0 - margin, y0 - margin, x1 - x0 + 1 + 2 * margin, y1 - y0 + 1 + 2 * margin);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: see the comment at the top of the file\n");
        return 2;
    }
    QString manifest = argv[1];
    // Must be set before the first SVG is loaded, as svg() builds its paths from it.
    baseDir = QFileInfo(manifest).absolutePath();
    loadManifest(manifest);
    QString mode = argv[2];
    if (mode == "class") {
        QString name = argv[3];
        // A positive number selects a frame by position. Any other text gives 0 from toInt() and
        // is used as a label.
        QJsonValue frame = QString(argv[4]).toInt() > 0 ? QJsonValue(QString(argv[4]).toInt())
                                                        : QJsonValue(QString(argv[4]));
        QString out = argv[5];
        double scale = argc > 6 ? QString(argv[6]).toDouble() : 1.0;
        QString bg = argc > 7 ? argv[7] : "";
        // A large sheet to draw on, cropped afterwards. The class's origin sits a third of the way
        // in, which leaves 2000 pixels to the left and above and 4000 to the right and below.
        // These are output pixels, so at scale 2 there is room for only 1000 units on the left.
        int side = 6000;
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(side / 3, side / 3);
            p.scale(scale, scale);
            drawClass(p, name, frame, "", {});
        }
        img = autocrop(img, 4);
        if (!bg.isEmpty()) {
            // The background comes after the crop; on a filled sheet every pixel would be visible
            // and nothing would be trimmed.
            QImage b(img.size(), QImage::Format_ARGB32_Premultiplied);
            b.fill(QColor(bg));
            QPainter p(&b);
            p.drawImage(0, 0, img);
            p.end();
            img = b;
        }
        img.save(out);
        return 0;
    }
    // The file is looked up from the manifest's folder, like the SVG paths inside it, not from the
    // current directory.
    if (mode == "bounds") {
        // bounds FILE ID...: the element bounds as Qt's renderer measures them
        auto r = svg(argv[3]);
        for (int i = 4; i < argc; ++i) {
            auto b = r->boundsOnElement(argv[i]);
            std::printf("%s %.2f %.2f %.2f %.2f\n", argv[i], b.x(), b.y(), b.width(), b.height());
        }
        return 0;
    }
    if (mode == "scene") {
        QFile f(argv[3]);
        f.open(QIODevice::ReadOnly);
        auto sc = QJsonDocument::fromJson(f.readAll()).object();
        double scale = sc.value("scale").toDouble(1);
        // The picture grows with the scale and the painter is scaled to match, so items keep their
        // scene coordinates: a scene 400 wide at scale 2 gives 800 pixels.
        QImage img(int(sc.value("width").toDouble() * scale), int(sc.value("height").toDouble() * scale),
                   QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(sc.value("background").toString("#FFFFFF")));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        for (auto iv : sc.value("items").toArray()) {
            auto it = iv.toObject();
            p.save();
            p.translate(it.value("x").toDouble(), it.value("y").toDouble());
            // The stem runs from (sx, sy), bent towards (cx, cy), to the item's own point, with
            // both given relative to that point. It is drawn before the item, so it lies behind,
            // and before the item's scale is set, so its thickness stays in scene units.
            if (it.contains("stem")) {
                auto s = it.value("stem").toArray();
                QPainterPath path(QPointF(s.at(0).toDouble(), s.at(1).toDouble()));
                path.quadTo(QPointF(s.at(2).toDouble(), s.at(3).toDouble()), QPointF(0, 0));
                QPen pen(QColor(s.at(5).toString()), s.at(4).toDouble(), Qt::SolidLine, Qt::RoundCap,
                         Qt::RoundJoin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
            }
            double s = it.value("scale").toDouble(1);
            p.scale(s, s);
            Overrides ov{it.value("tints").toObject(), it.value("partTints").toObject()};
            QJsonObject child{{"class", it.value("class")},
                              {"frame", it.contains("frame") ? it.value("frame") : QJsonValue(1)}};
            if (it.contains("headScale")) {
                // A flower whose head is scaled: draw the class with the head child rescaled.
                auto cls = classes.value(it.value("class").toString());
                for (auto cv : frameChildren(cls, 1)) {
                    // A copy, so the class in the shared map keeps its scale for later items. The
                    // head's factor multiplies the scale it already has: 0.8 with a headScale of
                    // 1.5 gives 1.2.
                    auto c = cv.toObject();
                    if (c.value("name").toString() == "flower") {
                        c["scaleX"] = c.value("scaleX").toDouble(1) * it.value("headScale").toDouble();
                        c["scaleY"] = c.value("scaleY").toDouble(1) * it.value("headScale").toDouble();
                    }
                    drawChild(p, c, "", ov, "");
                }
            } else {
                drawChild(p, child, "", ov, "");
            }
            p.restore();
        }
        // Painting has to be finished before the image is written.
        p.end();
        img.save(argv[4]);
        return 0;
    }
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
