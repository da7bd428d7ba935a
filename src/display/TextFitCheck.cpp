/*
 * Turns the first misfit that findTextMisfit reports for a text field into a one-line English
 * message. misfit() takes the field's own layout, so the verdict is on the text at the size it is
 * drawn, and selectorOf() supplies the name that opens the message. The helpers format pixel
 * amounts, tell plain containers from telling ones and cut a broken word out of the text. No state
 * is kept between calls.
 */
#include "display/TextFitCheck.h"

#include "display/DisplayObjectContainer.h"
#include "display/TextField.h"
#include "display/TextFieldLayout.h"

#include <QTextBoundaryFinder>

#include <array>
#include <cstdio>
#include <string_view>

namespace display {
namespace {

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
    // Line boundaries fall after the spaces, so a piece carries its trailing space until trimmed:
    // in "a longword b" with `at` 5 the boundaries are 2 and 11, which gives "longword".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(at);
    const int begin = std::max(0, int(finder.toPreviousBoundary()));
    // The search backwards moved the finder, so it is put back before searching forwards.
    finder.setPosition(at);
    // -1 means no boundary is left; the word then runs to the end of the text.
    const qsizetype next = finder.toNextBoundary();
    const int end = next < 0 ? int(text.size()) : int(next);
    return text.mid(begin, end - begin).trimmed();
}

}  // namespace

std::string TextFitCheck::selectorOf(const DisplayObject& object) {
    std::string selector = object.name().empty() ? "class=" + object.className() : "name=" + object.name();
    // Stops before the topmost ancestor, which is never named, whatever its class. With only plain
    // containers in between, the selector has no `under` part.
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
    const auto misfit = findTextMisfit(layout, field.boxWidth(), field.boxHeight());
    if (!misfit) return std::nullopt;
    const QTextLayout& text = *layout.text;
    const QTextLine line = text.lineAt(misfit->line);
    std::string reason = "text field " + selectorOf(field) + " \"" + field.text() + "\"";
    // A scale of 0.756 reads "drawn at 76 %".
    if (layout.fontScale < 1)
        reason += " (drawn at " + std::to_string(int(std::lround(layout.fontScale * 100))) + " %)";
    switch (misfit->kind) {
        case TextMisfit::Kind::TooWide: {
            // The line's positions count UTF-16 units, so they index the layout's QString, not the
            // field's UTF-8 text.
            const QString shown = layout.string.mid(line.textStart(), line.textLength()).trimmed();
            // A single line is already quoted in full at the start of the message.
            if (text.lineCount() > 1) reason += ": the line \"" + shown.toStdString() + "\"";
            // The room is the box less a gutter on both sides, 96 px for a box of 100, and at
            // least 1 px for a tiny box.
            return reason + " is " + pixels(misfit->by) + " wider than its box (" +
                   pixels(std::max(1.0, field.boxWidth() - 2 * TextGutter)) + " of room)";
        }
        case TextMisfit::Kind::BelowBox:
            // Lines count from 0 in the misfit and from 1 in the message.
            return reason + ": line " + std::to_string(misfit->line + 1) + " of " +
                   std::to_string(text.lineCount()) + " ends " + pixels(misfit->by) +
                   " below the bottom of its box (" + pixels(field.boxHeight()) + " tall)";
        case TextMisfit::Kind::BrokenWord:
            return reason + ": the word \"" + wordAround(layout.string, misfit->breaksAt).toStdString() +
                   "\" is wider than its box (" + pixels(std::max(1.0, field.boxWidth() - 2 * TextGutter)) +
                   " of room) and breaks across lines";
    }
    return reason;
}

}  // namespace display
