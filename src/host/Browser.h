#pragma once

#include <functional>
#include <string>

namespace host {

// Opens addresses in the system's browser. A headless run never starts one: it writes each
// address it would open to its browser log, one a line, or drops it when there is no log.
class Browser {
public:
    static void open(const std::string& url);

    // From now on addresses are appended to `file` instead of being opened.
    static void logTo(const std::string& file);
    // From now on addresses are dropped (a headless run without a log).
    static void openNothing();
    // Tests watch the addresses.
    static void setOpener(std::function<void(const std::string&)> opener);
};

}  // namespace host
