/*
 * Formats values as text for debug lines and passes finished lines to the display library.
 */
#include "kestrel/utils/Log.h"

#include "display/LogLine.h"

#include <charconv>
#include <cmath>

namespace kestrel {

void Log::line(const std::string& text) { display::LogLine::write(text); }

std::string Log::number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The longest shortest-form double takes 24 characters, such as "-2.2250738585072014e-308", so
    // the conversion always fits.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating null.
    return std::string(buffer, result.ptr);
}

std::string Log::boolean(bool value) { return value ? "true" : "false"; }

std::string Log::rect(const display::Rect& r) {
    return "(x=" + number(r.x) + ", y=" + number(r.y) + ", w=" + number(r.width) + ", h=" + number(r.height) +
           ")";
}

}  // namespace kestrel
