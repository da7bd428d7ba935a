#pragma once

#include "display/ColorTransform.h"
#include "display/RasterBudget.h"
#include "display/TextField.h"

#include <QTextLayout>
#include <QTransform>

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

    // The text as last drawn, rasterised: drawn again only when the text, its colours or its
    // scale change, not when it only moves or fades. It goes with the layout.
    RasterBudget::Slot raster;
    QPointF rasterOffset;  // device position of the raster relative to the field's origin
    QTransform rasterLinear;
    ColorTransform rasterColors;
    bool rasterHighQuality = false;
    // The transform of the draw before: a field whose scale changes between draws is on the move
    // and is drawn directly, as a raster of this scale would not be drawn again.
    std::optional<QTransform> lastLinear;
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
