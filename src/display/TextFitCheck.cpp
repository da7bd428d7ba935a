#include "display/TextFitCheck.h"

#include "display/DisplayObjectContainer.h"
#include "display/TextField.h"
#include "display/TextFieldLayout.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <array>
#include <cstdio>
#include <string_view>

namespace display {
namespace {

// Metrics are fractional: a line this close to its limit still reads whole.
constexpr double Tolerance = 0.5;

std::string pixels(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f px", value);
    return buffer;
}

bool plainContainer(const std::string& className) {
    constexpr std::array<std::string_view, 4> plain{"Sprite", "MovieClip", "DisplayObjectContainer", "Stage"};
    for (auto p : plain)
        if (className == p) return true;
    return false;
}

// The word of `text` that holds the position `at`, between the line-break opportunities around it.
QString wordAround(const QString& text, int at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(at);
    const int begin = std::max(0, int(finder.toPreviousBoundary()));
    finder.setPosition(at);
    const qsizetype next = finder.toNextBoundary();
    const int end = next < 0 ? int(text.size()) : int(next);
    return text.mid(begin, end - begin).trimmed();
}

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

std::string TextFitCheck::selectorOf(const DisplayObject& object) {
    std::string selector = object.name().empty() ? "class=" + object.className() : "name=" + object.name();
    for (const DisplayObject* p = object.parent(); p && p->parent(); p = p->parent()) {
        if (plainContainer(p->className())) continue;
        selector += ",under=" + p->className();
        break;
    }
    return selector;
}

std::optional<std::string> TextFitCheck::misfit(const TextField& field) {
    if (field.text().empty()) return std::nullopt;
    const TextField::Layout& layout = field.layout();
    const QTextLayout& text = *layout.text;
    const std::string named = "text field " + selectorOf(field) + " \"" + field.text() + "\"";
    // The margins at the sides are the text's room. Downwards a line ends where its letters do: a
    // font's line height keeps room for marks few texts use, and the box clips only at its edge.
    const double room = std::max(1.0, field.boxWidth() - 2 * TextGutter);
    for (int i = 0; i < text.lineCount(); ++i) {
        const QTextLine line = text.lineAt(i);
        const double over = line.naturalTextWidth() - room;
        if (over > Tolerance) {
            const QString shown = layout.string.mid(line.textStart(), line.textLength());
            return named + (text.lineCount() > 1 ? ": the line \"" + shown.trimmed().toStdString() + "\"" : "") +
                   " is " + pixels(over) + " wider than its box (" + pixels(room) + " of room)";
        }
        const double below = inkBottom(line) - field.boxHeight();
        if (below > Tolerance)
            return named + ": line " + std::to_string(i + 1) + " of " + std::to_string(text.lineCount()) +
                   " ends " + pixels(below) + " below the bottom of its box (" + pixels(field.boxHeight()) +
                   " tall)";
        const int end = line.textStart() + line.textLength();
        if (i + 1 < text.lineCount() && end < layout.string.size()) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, layout.string);
            breaks.setPosition(end);
            if (!breaks.isAtBoundary())
                return named + ": the word \"" + wordAround(layout.string, end).toStdString() +
                       "\" is wider than its box (" + pixels(room) + " of room) and breaks across lines";
        }
    }
    return std::nullopt;
}

}  // namespace display
