/*
 * Picks pictures of the library's display classes and paints them as a grid of fixed-size cells,
 * saved as one PNG. Control runs in two passes: contactSheetViews builds the clips once to learn
 * their frames and captions, and drawCell then builds the class afresh for every view, so no clip
 * state passes between cells. A class that fails to build in the first pass still gets a view, and
 * the same failure in the second pass supplies the text of its cell. The painting steps share one
 * bitmap, and each ends its painter before the next opens one.
 */
#include "assets/ContactSheet.h"

#include "assets/Library.h"
#include "display/BitmapData.h"
#include "display/LogLine.h"
#include "display/MovieClip.h"
#include "display/TextField.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

namespace assets {
namespace {

constexpr int Columns = 8;
constexpr int CellW = 256;
constexpr int CellH = 236;
constexpr int PictureH = 180;
constexpr int Gap = 10;
constexpr int Margin = 24;
constexpr int HeaderH = 64;
constexpr double MaxZoom = 2.0;    // small assets are shown larger, but not blown up
constexpr int MaxFramesShown = 9;  // per clip, frame 1 included

const QColor Sheet(0x53, 0x47, 0x41);
const QColor Cell(0x66, 0x59, 0x52);
const QColor Ink(0xFF, 0xF6, 0xE9);
const QColor Faint(0xD8, 0xCB, 0xBE);
const QColor Mark(0xFF, 0xD4, 0x5C);
const QColor Broken(0xFF, 0x86, 0x8F);

// The size is in pixels, not points, so the text keeps its proportion to the pixel cells whatever
// the screen's resolution.
QFont labelFont(int pixelSize, bool bold) {
    QFont font(QString::fromStdString(display::defaultFontFamily()));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Frame 1, the labelled frames, and for a long animation without labels a few frames along it.
std::vector<int> framesToShow(display::MovieClip& clip) {
    // Frame 1 is in the list from the start, so the walk begins at 2. A label counts once, at the
    // first frame that reports it. The walk leaves the clip on its last frame, so a caller must
    // seek again before reading it.
    std::vector<int> frames{1};
    std::set<std::string> seen;
    for (int f = 2; f <= clip.totalFrames(); ++f) {
        clip.gotoAndStop(f);
        const std::string label = clip.currentFrameLabel();
        if (!label.empty() && seen.insert(label).second) frames.push_back(f);
    }
    // Fewer than three entries means at most one labelled frame after frame 1. A clip of 40 frames
    // then gains 11, 21 and 31. Sorting and removing duplicates matters when the labelled frame is
    // one of these.
    if (clip.totalFrames() > 20 && frames.size() < 3) {
        for (int i = 1; i <= 3; ++i) frames.push_back(1 + clip.totalFrames() * i / 4);
        std::sort(frames.begin(), frames.end());
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    }
    // The list is in ascending order here, so the cut drops the latest frames.
    if (frames.size() > MaxFramesShown) frames.resize(MaxFramesShown);
    return frames;
}

// Paints one cell in three layers: the background, the picture with its registration cross, then
// the two lines of text. left and top are the cell's corner in sheet pixels.
void drawCell(display::BitmapData& sheet, const Library& library, const SheetView& view, int left, int top) {
    {
        // The block ends this painter before sheet.draw works on the same image; Qt allows one
        // active painter on an image at a time.
        QPainter p(&sheet.image());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Cell);
        p.drawRoundedRect(QRectF(left, top, CellW, CellH), 12, 12);
    }
    std::optional<std::string> problem;  // why the class could not be drawn
    // Building, measuring and drawing share one try, so a class that throws at any of these steps
    // costs only its own picture; the name and caption below are still written.
    try {
        auto object = library.create(view.className);
        if (auto clip = std::dynamic_pointer_cast<display::MovieClip>(object)) clip->gotoAndStop(view.frame);
        const display::Rect b = object->getBounds(object.get());
        const double room = CellW - 2 * Gap;
        // The tighter side decides: a 472 by 80 picture has 236 by 160 to fill, which gives 0.5
        // across and 2 down, so it is drawn at 0.5. Taking at least 1 for width and height keeps
        // an empty picture from dividing by zero.
        double zoom = std::min(
            {MaxZoom, room / std::max(1.0, b.width), (PictureH - 2 * Gap) / std::max(1.0, b.height)});
        // ox and oy are where the object's own (0, 0) lands once its bounds are centred. With left
        // 24, b.x 0, width 100 and zoom 2, ox is 152 - 100 = 52, and the picture spans 52 to 252.
        const double ox = left + CellW / 2.0 - (b.x + b.width / 2) * zoom;
        const double oy = top + PictureH / 2.0 - (b.y + b.height / 2) * zoom;
        const display::Matrix m{zoom, 0, 0, zoom, ox, oy};
        const display::Rect clip{double(left), double(top), double(CellW), double(PictureH)};
        sheet.draw(*object, &m, nullptr, display::BlendMode::Normal, &clip, true);
        QPainter p(&sheet.image());
        // The cross keeps to the picture area like the drawing does, so a registration point far
        // outside the bounds leaves no mark on a neighbouring cell.
        p.setClipRect(QRectF(clip.x, clip.y, clip.width, clip.height));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Mark, 2));
        p.drawLine(QPointF(ox - 7, oy), QPointF(ox + 7, oy));
        p.drawLine(QPointF(ox, oy - 7), QPointF(ox, oy + 7));
    } catch (const std::exception& e) {
        problem = e.what();
    }
    QPainter p(&sheet.image());
    p.setRenderHint(QPainter::TextAntialiasing);
    if (problem) {
        p.setPen(Broken);
        p.setFont(labelFont(14, false));
        p.drawText(QRectF(left + Gap, top + Gap, CellW - 2 * Gap, PictureH - 2 * Gap),
                   Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(*problem));
    }
    p.setPen(Ink);
    // Long class names take a smaller type rather than being cut.
    int size = 17;
    // The width allowed is that of the text box below. The search ends at 10 pixels even if the
    // name is still wider.
    while (size > 10 &&
           QFontMetrics(labelFont(size, true)).horizontalAdvance(QString::fromStdString(view.className)) >
               CellW - 12)
        --size;
    p.setFont(labelFont(size, true));
    p.drawText(QRectF(left + 6, top + PictureH, CellW - 12, 26), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromStdString(view.className));
    p.setPen(Faint);
    p.setFont(labelFont(13, false));
    p.drawText(QRectF(left + 6, top + PictureH + 24, CellW - 12, 26), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromStdString(view.caption));
}

}  // namespace

std::vector<SheetView> contactSheetViews(const Library& library) {
    std::vector<SheetView> views;
    for (const std::string& name : library.classNames()) {
        const AssetKind kind = library.kind(name);
        // Sounds have no picture; renderContactSheet lists them by name instead.
        if (kind == AssetKind::Sound) continue;
        std::shared_ptr<display::MovieClip> clip;
        try {
            // createClip throws for a text class, so such a class is left without a clip and takes
            // the single view below.
            if (kind != AssetKind::Text) clip = library.createClip(name);
        } catch (const std::exception&) {
            // Drawn as a cell that tells what went wrong.
        }
        if (!clip || clip->totalFrames() == 1) {
            views.push_back({name, 1, kindName(kind)});
            continue;
        }
        const std::vector<int> frames = framesToShow(*clip);
        for (int f : frames) {
            // framesToShow left the clip on another frame, and the label read below belongs to the
            // current one.
            clip->gotoAndStop(f);
            std::string caption =
                f == 1 ? std::string(kindName(kind)) + ", " + std::to_string(clip->totalFrames()) + " frames"
                       : "frame " + std::to_string(f);
            const std::string label = clip->currentFrameLabel();
            if (!label.empty()) caption += " \"" + label + "\"";
            views.push_back({name, f, caption});
        }
    }
    return views;
}

bool renderContactSheet(const Library& library, const std::string& path) {
    const std::vector<SheetView> views = contactSheetViews(library);
    std::vector<std::string> sounds;
    for (const std::string& name : library.classNames())
        if (library.kind(name) == AssetKind::Sound) sounds.push_back(name);

    // Both counts round up: 17 views in 8 columns take (17 + 7) / 8 = 3 rows, and 5 sounds in 4
    // columns take 2.
    const int rows = (int(views.size()) + Columns - 1) / Columns;
    const int soundRows = (int(sounds.size()) + 3) / 4;
    const int width = 2 * Margin + Columns * CellW + (Columns - 1) * Gap;
    // The 40 leaves room for the sounds' heading and each line of sounds takes 24. With 3 rows of
    // cells and 2 of sounds this is 64 + 738 + 88 + 24 = 914 pixels. The text offsets in the
    // sounds block below must change together with these numbers.
    const int height = HeaderH + rows * (CellH + Gap) + (sounds.empty() ? 0 : 40 + soundRows * 24) + Margin;
    display::BitmapData sheet(width, height, false, 0xFF000000 | Sheet.rgb());
    {
        QPainter p(&sheet.image());
        p.setPen(Ink);
        p.setFont(labelFont(30, true));
        p.drawText(QRectF(Margin, 0, width - 2 * Margin, HeaderH), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("Smudge asset library: %1 classes, %2 sounds (%3)")
                       .arg(library.classNames().size() - sounds.size())
                       .arg(sounds.size())
                       .arg(QString::fromStdString(library.root())));
    }
    // Cells fill row by row, so the frames of one clip stand side by side and run on into the next
    // row.
    for (std::size_t i = 0; i < views.size(); ++i) {
        const int col = int(i) % Columns, row = int(i) / Columns;
        drawCell(sheet, library, views[i], Margin + col * (CellW + Gap), HeaderH + row * (CellH + Gap));
    }
    if (!sounds.empty()) {
        QPainter p(&sheet.image());
        const int top = HeaderH + rows * (CellH + Gap);
        p.setPen(Ink);
        p.setFont(labelFont(22, true));
        p.drawText(QPointF(Margin, top + 28), "Sounds");
        p.setFont(labelFont(16, false));
        const int colW = (width - 2 * Margin) / 4;
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const std::string file = library.soundFile(sounds[i]);
            // Shows only the file name. Without a slash find_last_of gives npos, and npos + 1
            // wraps to 0, so the whole string is kept.
            const std::string shown = sounds[i] + "  (" + file.substr(file.find_last_of('/') + 1) + ")";
            p.drawText(QPointF(Margin + (int(i) % 4) * colW, top + 56 + (int(i) / 4) * 24),
                       QString::fromStdString(shown));
        }
    }
    // The painters wrote straight to image(), past the bitmap's own draw, so the bitmap is told
    // here.
    sheet.markChanged();
    if (!sheet.image().save(QString::fromStdString(path), "PNG")) {
        display::LogLine::of("[Assets] Cannot write the contact sheet ", path);
        return false;
    }
    return true;
}

}  // namespace assets
