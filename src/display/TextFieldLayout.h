/*
 * Keeps a laid-out text together with its string, size and line count.
 */
#pragma once

#include "display/TextField.h"

#include <QTextLayout>

#include <memory>

namespace display {

struct TextField::Layout {
    std::unique_ptr<QTextLayout> text;
    QString string;
    double textWidth = 0;
    double textHeight = 0;
    int lines = 0;
};

}  // namespace display
