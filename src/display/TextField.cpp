#include "display/TextField.h"

#include "display/Renderer.h"
#include "display/Stage.h"
#include "display/TextFieldLayout.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace display {
namespace {

// The longest start of `text` within `units` UTF-16 units that ends between two characters as a
// reader sees them: an emoji, a flag or a letter with its accent is kept whole or left out.
QString leftAtCharacterBoundary(const QString& text, int units) {
    if (text.size() <= units) return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // For a letter followed by a two-unit emoji and a limit of 2, position 2 falls inside the
    // emoji, so the finder steps back to 1 and only the letter is kept.
    finder.setPosition(units);
    if (!finder.isAtBoundary()) finder.toPreviousBoundary();
    return text.left(std::max(0, int(finder.position())));
}

// A text that does not fit its box is set smaller down to this part of its size, and never below
// MinShrunkSize pixels by shrinking (a text drawn smaller than that stays as drawn).
constexpr double MinShrinkScale = 0.6;
constexpr double MinShrunkSize = 12;

QFont fontFor(const TextFormat& f, double scale = 1) {
    QFont font(QString::fromStdString(f.font.value_or(defaultFontFamily())));
    font.setPixelSize(std::max(1, int(std::lround(f.size.value_or(12) * scale))));
    font.setBold(f.bold.value_or(false));
    font.setItalic(f.italic.value_or(false));
    return font;
}

// Metrics are fractional: a line this close to its limit still reads whole.
constexpr double FitTolerance = 0.5;

// Where the letters of a laid-out line end downwards, in the field's space.
double inkBottom(const QTextLine& line) {
    double bottom = line.y();
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            bottom = std::max(bottom, font.boundingRect(glyphs[i]).translated(positions[i]).bottom());
    }
    return bottom;
}

}  // namespace

std::optional<TextMisfit> findTextMisfit(const TextField::Layout& layout, double boxWidth, double boxHeight) {
    const QTextLayout& text = *layout.text;
    // The margins at the sides are the text's room. Downwards a line ends where its letters do: a
    // font's line height keeps room for marks few texts use, and the box clips only at its edge.
    const double room = std::max(1.0, boxWidth - 2 * TextGutter);
    std::optional<QTextBoundaryFinder> breaks;  // made once, for a text of several lines
    for (int i = 0; i < text.lineCount(); ++i) {
        const QTextLine line = text.lineAt(i);
        const double over = line.naturalTextWidth() - room;
        if (over > FitTolerance) return TextMisfit{TextMisfit::Kind::TooWide, i, over};
        if (line.y() + line.height() - boxHeight > FitTolerance) {
            const double below = inkBottom(line) - boxHeight;
            if (below > FitTolerance) return TextMisfit{TextMisfit::Kind::BelowBox, i, below};
        }
        const int end = line.textStart() + line.textLength();
        if (i + 1 < text.lineCount() && end < layout.string.size()) {
            if (!breaks) breaks.emplace(QTextBoundaryFinder::Line, layout.string);
            breaks->setPosition(end);
            if (!breaks->isAtBoundary()) return TextMisfit{TextMisfit::Kind::BrokenWord, i, 0, end};
        }
    }
    return std::nullopt;
}

TextFormat TextFormat::merged(const TextFormat& o) const {
    TextFormat r = *this;
    if (o.font) r.font = o.font;
    if (o.size) r.size = o.size;
    if (o.color) r.color = o.color;
    if (o.bold) r.bold = o.bold;
    if (o.italic) r.italic = o.italic;
    if (o.align) r.align = o.align;
    if (o.leading) r.leading = o.leading;
    return r;
}

// The choice is made once, on the first call. The QGuiApplication must exist by then, and a font
// registered later is not noticed.
std::string defaultFontFamily() {
    static const std::string family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* wanted : {"Andika", "DejaVu Sans"}) {
            if (families.contains(QString(wanted))) return std::string(wanted);
        }
        return QFont().defaultFamily().toStdString();
    }();
    return family;
}

TextField::TextField() {
    defaultFormat_.font = defaultFontFamily();
    defaultFormat_.size = 12;
    defaultFormat_.color = 0x000000;
    defaultFormat_.align = TextAlign::Left;
}

TextField::~TextField() = default;

int TextField::length() const { return QString::fromStdString(text_).size(); }

// Must follow every change that affects the layout; otherwise layout() would go on returning the
// old one.
void TextField::changed() {
    layout_.reset();
    invalidate();
}

// Brings runs and caret back inside the text and drops runs left empty. It measures the stored
// text, so text_ must be updated first.
void TextField::clampRuns() {
    int n = length();
    for (auto& r : runs_) {
        r.begin = std::clamp(r.begin, 0, n);
        r.end = std::clamp(r.end, 0, n);
    }
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const Run& r) { return r.end <= r.begin; }),
                runs_.end());
    caret_ = std::clamp(caret_, 0, n);
}

void TextField::setText(const std::string& text) {
    // Setting the same text again leaves the runs and the caret as they are.
    if (text == text_) return;
    text_ = text;
    // New text takes the default format, as when a field is filled from code.
    runs_.clear();
    caret_ = length();
    changed();
}

void TextField::appendText(const std::string& text) { replaceText(length(), length(), text); }

void TextField::replaceText(int begin, int end, const std::string& text) {
    QString s = QString::fromStdString(text_);
    begin = std::clamp(begin, 0, int(s.size()));
    // An end before begin becomes begin, which makes the call a plain insertion. With 5 units of
    // text, (9, 2) turns into (5, 5) and appends.
    end = std::clamp(end, begin, int(s.size()));
    QString inserted = QString::fromStdString(text);
    s.replace(begin, end - begin, inserted);
    int delta = int(inserted.size()) - (end - begin);
    // Text inserted at the end of a run joins it, and text inserted at its start does not: two
    // units put in at 5 turn a run [0, 5) into [0, 7) and a run [5, 8) into [7, 10).
    for (auto& r : runs_) {
        if (r.begin >= end) r.begin += delta;
        if (r.end >= end) r.end += delta;
    }
    text_ = s.toStdString();
    caret_ = begin + int(inserted.size());
    clampRuns();
    changed();
}

void TextField::setType(TextFieldType type) {
    type_ = type;
    changed();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // Merged, so fields the new format leaves unset keep their earlier defaults. Existing runs
    // still win over the default.
    defaultFormat_ = defaultFormat_.merged(format);
    changed();
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    if (begin < 0) {
        begin = 0;
        end = length();
        // A format for the whole field also sets how the field looks as a whole (alignment).
        if (format.align) defaultFormat_.align = format.align;
    }
    // A start without an end formats a single unit.
    if (end < 0) end = begin + 1;
    runs_.push_back({begin, end, format});
    clampRuns();
    changed();
}

TextFormat TextField::getTextFormat(int index) const {
    TextFormat f = defaultFormat_;
    // Runs are kept in the order they were set, so where they overlap the later one wins, field by
    // field.
    for (auto& r : runs_)
        if (index >= r.begin && index < r.end) f = f.merged(r.format);
    return f;
}

void TextField::setMultiline(bool m) {
    multiline_ = m;
    changed();
}
void TextField::setWordWrap(bool w) {
    wordWrap_ = w;
    changed();
}

double TextField::width() const { return DisplayObject::width(); }
double TextField::height() const { return DisplayObject::height(); }
// The width is given in scaled units and the box is unscaled: 200 at a scale of 2 makes a box of
// 100. A zero scale counts as 1 to avoid dividing by it.
void TextField::setWidth(double w) { setBox(w / (scaleX() == 0 ? 1 : scaleX()), boxHeight_); }
void TextField::setHeight(double h) { setBox(boxWidth_, h / (scaleY() == 0 ? 1 : scaleY())); }
void TextField::setBox(double w, double h) {
    if (boxWidth_ == std::max(0.0, w) && boxHeight_ == std::max(0.0, h)) return;
    // Marked before the box changes, so the old box is drawn again too.
    invalidate();
    boxWidth_ = std::max(0.0, w);
    boxHeight_ = std::max(0.0, h);
    changed();
}

std::unique_ptr<TextField::Layout> TextField::layOut(double scale) const {
    auto l = std::make_unique<Layout>();
    l->fontScale = scale;
    QString s = QString::fromStdString(text_);
    s.replace(QChar('\r'), QChar('\n'));
    s.replace(QChar('\n'), QChar::LineSeparator);
    l->string = s;
    l->text = std::make_unique<QTextLayout>(s, fontFor(defaultFormat_, scale));
    QList<QTextLayout::FormatRange> ranges;
    for (int i = 0; i < s.size();) {
        TextFormat f = getTextFormat(i);
        int j = i + 1;
        while (j < s.size()) {
            TextFormat g = getTextFormat(j);
            if (g.font != f.font || g.size != f.size || g.color != f.color || g.bold != f.bold ||
                g.italic != f.italic)
                break;
            ++j;
        }
        QTextLayout::FormatRange range;
        range.start = i;
        range.length = j - i;
        range.format.setFont(fontFor(f, scale));
        range.format.setForeground(QColor::fromRgb(f.color.value_or(0)));
        ranges.append(range);
        i = j;
    }
    l->text->setFormats(ranges);
    QTextOption option;
    TextAlign align = defaultFormat_.align.value_or(TextAlign::Left);
    option.setAlignment(align == TextAlign::Center    ? Qt::AlignHCenter
                        : align == TextAlign::Right   ? Qt::AlignRight
                        : align == TextAlign::Justify ? Qt::AlignJustify
                                                      : Qt::AlignLeft);
    option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    l->text->setTextOption(option);
    double lineWidth = std::max(1.0, boxWidth_ - 2 * TextGutter);
    double leading = defaultFormat_.leading.value_or(0) * scale;
    l->text->beginLayout();
    double y = TextGutter;
    for (;;) {
        QTextLine line = l->text->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(TextGutter, y));
        y += line.height() + leading;
        l->textWidth = std::max(l->textWidth, line.naturalTextWidth());
        ++l->lines;
    }
    l->text->endLayout();
    l->textHeight = std::max(0.0, y - TextGutter - leading);
    if (l->lines == 0) l->textHeight = QFontMetricsF(fontFor(defaultFormat_, scale)).height();
    return l;
}

double TextField::largestSize() const {
    double largest = defaultFormat_.size.value_or(12);
    for (auto& r : runs_)
        if (r.format.size) largest = std::max(largest, *r.format.size);
    return largest;
}

const TextField::Layout& TextField::layout() const {
    if (layout_) return *layout_;
    auto l = layOut(1);
    // A text too long for its box (a translation longer than the words the box was drawn for)
    // is set smaller, as little as makes it fit and no smaller than the floor; a text that fits
    // keeps its sizes. What the child types keeps its size.
    const double size = largestSize();
    const int floor = int(std::lround(std::max(std::min(size, MinShrunkSize), size * MinShrinkScale)));
    if (type_ != TextFieldType::Input && floor < size && findTextMisfit(*l, boxWidth_, boxHeight_)) {
        // Sizes are whole pixels: the largest whole size below this one that fits, by halving.
        int fits = floor, tooLarge = int(std::ceil(size));
        std::unique_ptr<Layout> best;
        while (tooLarge - fits > 1) {
            const int middle = (fits + tooLarge) / 2;
            auto tried = layOut(middle / size);
            if (findTextMisfit(*tried, boxWidth_, boxHeight_)) {
                tooLarge = middle;
            } else {
                fits = middle;
                best = std::move(tried);
            }
        }
        if (!best) best = layOut(fits / size);
        // The smaller text stands where the middle of the text at its own size would, within the
        // box: a label stays on the middle of its button, a caption on its band.
        const double drawnHeight = std::min(l->textHeight, boxHeight_ - 2 * TextGutter);
        const double down = std::max(0.0, (drawnHeight - best->textHeight) / 2);
        for (int i = 0; i < best->text->lineCount(); ++i) {
            QTextLine line = best->text->lineAt(i);
            line.setPosition(line.position() + QPointF(0, down));
        }
        // Measured as the text is formatted, so a caller sizing a box to the text sees its own sizes.
        best->textWidth = l->textWidth;
        best->textHeight = l->textHeight;
        l = std::move(best);
    }
    layout_ = std::move(l);
    return *layout_;
}

double TextField::textWidth() const { return layout().textWidth; }
double TextField::textHeight() const { return layout().textHeight; }
int TextField::numLines() const { return std::max(1, layout().lines); }

bool TextField::hasFocus() const {
    Stage* s = stage();
    return s && s->focus().get() == this;
}

void TextField::setSelection(int begin, int end) {
    // No range is kept; the caret goes to the larger end, so (2, 5) and (5, 2) both put it at 5.
    // The layout does not hold the caret, so a redraw is enough.
    caret_ = std::clamp(std::max(begin, end), 0, length());
    invalidate();
}

// The input type, line break and length rules hold only here, for typed text; setText and
// replaceText apply none of them. The change event goes out after the edit, so listeners read the
// new text.
void TextField::typeText(const std::string& typed) {
    if (type_ != TextFieldType::Input) return;
    QString in = QString::fromStdString(typed);
    if (!multiline_) in.remove(QChar('\n')).remove(QChar('\r'));
    if (maxChars_ > 0) {
        // The limit counts UTF-16 units: with a maximum of 10 and 8 in the field, 2 more fit,
        // which is one emoji of two units.
        int room = maxChars_ - length();
        if (room <= 0) return;
        in = leftAtCharacterBoundary(in, room);
    }
    if (in.isEmpty()) return;
    replaceText(caret_, caret_, in.toStdString());
    Event change(EventType::Change, true);
    dispatchEvent(change);
}

void TextField::backspace() {
    if (type_ != TextFieldType::Input || caret_ == 0) return;
    QString s = QString::fromStdString(text_);
    int before = caret_ - 1;
    // A character outside the basic plane takes two units. With the caret at 3 behind such a pair,
    // before moves from 2 to 1 and both halves go, as half a pair is not valid text.
    if (before > 0 && s.at(before).isLowSurrogate()) --before;
    replaceText(before, caret_, "");
    Event change(EventType::Change, true);
    dispatchEvent(change);
}

Rect TextField::localBounds() const { return {0, 0, boxWidth_, boxHeight_}; }

// The whole box takes taps, even where it holds no text.
bool TextField::hitsOwnContent(Point local) const { return localBounds().contains(local.x, local.y); }

void TextField::releaseRasters() const {
    DisplayObject::releaseRasters();
    if (layout_) layout_->raster.clear();
}

void TextField::drawText(QPainter& p, const ColorTransform& colors) const {
    const Layout& l = layout();
    p.save();
    p.setClipRect(QRectF(0, 0, boxWidth_, boxHeight_), Qt::IntersectClip);
    if (colors.isIdentity()) {
        l.text->draw(&p, QPointF(0, 0));
    } else {
        // Colours go through the colour transform: draw with transformed format colours.
        QList<QTextLayout::FormatRange> ranges = l.text->formats();
        for (auto& r : ranges) {
            QColor c = r.format.foreground().color();
            r.format.setForeground(QColor::fromRgba(colors.apply(0xFF000000 | (c.rgb() & 0xFFFFFF))));
        }
        l.text->draw(&p, QPointF(0, 0), ranges);
    }
    p.restore();
}

QRectF TextField::inkedArea() const {
    const Layout& l = layout();
    QRectF inked;
    for (int i = 0; i < l.lines; ++i) {
        const QTextLine line = l.text->lineAt(i);
        // Glyphs may reach past their advances and the line's ascent (a slanted letter, an accent):
        // the margin leaves them room.
        const double margin = line.height() / 2;
        inked |= line.naturalTextRect().adjusted(-margin, -margin, margin, margin);
    }
    return inked.intersected(QRectF(0, 0, boxWidth_, boxHeight_));
}

bool TextField::drawRaster(Renderer& renderer) const {
    layout();
    Layout& l = *layout_;
    QPainter& p = renderer.painter();
    const QTransform t = p.worldTransform();
    const QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    const bool moving = l.lastLinear && *l.lastLinear != linear;
    l.lastLinear = linear;
    if (moving) l.raster.clear();
    // Fading goes through the opacity the raster is drawn with, not into its pixels.
    const ColorTransform& ct = renderer.colorTransform();
    ColorTransform inner = ct;
    inner.alphaMultiplier = 1;
    const QPointF origin(t.dx(), t.dy());
    QImage image = l.raster.image();
    QPointF offset = l.rasterOffset;
    if (l.raster.empty() || l.rasterLinear != linear || !(l.rasterColors == inner) ||
        l.rasterHighQuality != renderer.highQuality()) {
        // Drawn through an image even when it is not kept, so that a text on the move shows the
        // same pixels as one at rest.
        const QPointF fraction(origin.x() - std::floor(origin.x()), origin.y() - std::floor(origin.y()));
        const QTransform placed = linear * QTransform::fromTranslate(fraction.x(), fraction.y());
        const QRect area = placed.mapRect(inkedArea()).toAlignedRect();
        if (area.isEmpty() || area.width() > 8192 || area.height() > 8192) return false;
        image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter ip(&image);
        ip.setRenderHints(p.renderHints());
        ip.setWorldTransform(placed * QTransform::fromTranslate(-area.x(), -area.y()));
        drawText(ip, inner);
        ip.end();
        offset = QPointF(area.topLeft()) - fraction;
        if (!moving && l.raster.keep(image)) {
            l.rasterOffset = offset;
            l.rasterLinear = linear;
            l.rasterColors = inner;
            l.rasterHighQuality = renderer.highQuality();
        }
    }
    l.raster.touch();
    const double opacity = p.opacity();
    p.resetTransform();
    p.setOpacity(opacity * ct.alphaMultiplier);
    const QPointF at = origin + offset;
    p.drawImage(QPointF(std::round(at.x()), std::round(at.y())), image);
    p.setOpacity(opacity);
    p.setWorldTransform(t);
    return true;
}

void TextField::render(Renderer& renderer) const {
    // A focused input field shows its caret over text that changes as it is typed.
    const bool editing = type_ == TextFieldType::Input && hasFocus();
    if (!editing && drawRaster(renderer)) return;
    drawText(renderer.painter(), renderer.colorTransform());
    if (!editing) return;
    const Layout& l = layout();
    QPointF caretTop(TextGutter, TextGutter);
    double caretHeight = QFontMetricsF(fontFor(defaultFormat_)).height();
    if (l.lines > 0) {
        QTextLine line = l.text->lineForTextPosition(std::min(caret_, int(l.string.size())));
        if (!line.isValid()) line = l.text->lineAt(l.lines - 1);
        caretTop = QPointF(line.cursorToX(caret_), line.y());
        caretHeight = line.height();
    } else {
        TextAlign align = defaultFormat_.align.value_or(TextAlign::Left);
        if (align == TextAlign::Center) caretTop.setX(boxWidth_ / 2);
        if (align == TextAlign::Right) caretTop.setX(boxWidth_ - TextGutter);
    }
    QPainter& p = renderer.painter();
    p.save();
    p.setClipRect(QRectF(0, 0, boxWidth_, boxHeight_), Qt::IntersectClip);
    p.fillRect(QRectF(caretTop.x(), caretTop.y(), 2, caretHeight),
               renderer.color(defaultFormat_.color.value_or(0), 1));
    p.restore();
}

}  // namespace display
