/*
 * Writes text and a newline to std::clog, without flushing it.
 */
#include "display/LogLine.h"

#include <iostream>

namespace display {

void LogLine::write(const std::string& text) { std::clog << text << '\n'; }

}  // namespace display
