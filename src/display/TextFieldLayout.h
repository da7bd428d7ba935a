#pragma once

#include "display/TextField.h"

#include <QTextLayout>

#include <memory>

namespace display {

// Space between a field's box and its text on every side, as editors lay it out.
constexpr double TextGutter = 2;

struct TextField::Layout {
    std::unique_ptr<QTextLayout> text;
    QString string;
    double textWidth = 0;
    double textHeight = 0;
    int lines = 0;
};

}  // namespace display
