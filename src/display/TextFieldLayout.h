#pragma once

#include "display/TextField.h"

#include <QTextLayout>

#include <memory>
#include <optional>

namespace display {

// Space between a field's box and its text on every side, as editors lay it out.
constexpr double TextGutter = 2;

struct TextField::Layout {
    std::unique_ptr<QTextLayout> text;
    QString string;
    double textWidth = 0;   // of the widest line at the text's own sizes
    double textHeight = 0;  // of every line at the text's own sizes
    int lines = 0;
    double fontScale = 1;  // below 1 when the text is drawn smaller to fit its box
};

// What of a laid-out text does not fit its box: a line wider than the room between the side
// margins, a line whose letters reach below the box, or a break inside a word that is wider
// than the box.
struct TextMisfit {
    enum class Kind { TooWide, BelowBox, BrokenWord };
    Kind kind;
    int line;          // from 0
    double by = 0;     // pixels too wide or below the box
    int breaksAt = 0;  // a broken word: where in the text it breaks
};
std::optional<TextMisfit> findTextMisfit(const TextField::Layout& layout, double boxWidth, double boxHeight);

}  // namespace display
