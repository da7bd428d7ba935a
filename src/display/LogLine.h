#pragma once

#include <sstream>
#include <string>

namespace display {

// The one writer of the app's debug lines: every layer above reaches it, so all of them end up on
// the error stream the same way, one whole line at a time.
class LogLine final {
public:
    static void write(const std::string& text);

    // Streams the parts as the error stream would print them, then writes them as one line.
    template <typename... Parts>
    static void of(const Parts&... parts) {
        std::ostringstream text;
        (text << ... << parts);
        write(text.str());
    }
};

}  // namespace display
