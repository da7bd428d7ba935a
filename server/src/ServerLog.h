#pragma once

#include <string>

namespace share {

// One line of the server's log on stderr, after the program's name, so every line says whose it is.
void logLine(const std::string& line);

}  // namespace share
