#include "ServerLog.h"

#include <cstdio>

namespace share {

// One call writes the whole line, so lines of threads at once never mix.
void logLine(const std::string& line) { std::fprintf(stderr, "smudge-share-server: %s\n", line.c_str()); }

}  // namespace share
