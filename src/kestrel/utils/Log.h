#pragma once

#include "display/Geometry.h"

#include <string>

namespace kestrel {

// The app's debug lines, written by display::LogLine: a label followed by values. Numbers
// print in their shortest exact form ("60", "118.65234375", "NaN").
class Log final {
public:
    static void line(const std::string& text);
    static std::string number(double value);
    static std::string boolean(bool value);
    static std::string rect(const display::Rect& r);  // "(x=0, y=60, w=1024, h=708)"
};

}  // namespace kestrel
