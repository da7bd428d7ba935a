/*
 * Keeps one process-wide handler for addresses: open passes each one to whichever handler was
 * installed last, and until one is installed the system's browser gets it.
 */
#include "host/Browser.h"

#include "display/LogLine.h"

#include <fstream>

#include <QDesktopServices>
#include <QUrl>

namespace host {
namespace {

std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> o = [](const std::string& url) {
        if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url))))
            display::LogLine::of("Browser not opened: ", url);
    };
    return o;
}

}  // namespace

void Browser::open(const std::string& url) { opener()(url); }

void Browser::logTo(const std::string& file) {
    // Opened in append mode for each address, so lines from earlier calls and earlier runs stay.
    opener() = [file](const std::string& url) {
        std::ofstream log(file, std::ios::app);
        log << url << "\n";
        if (!log) display::LogLine::of("Browser log not written: ", file);
    };
}

void Browser::openNothing() {
    opener() = [](const std::string&) {};
}

void Browser::setOpener(std::function<void(const std::string&)> o) { opener() = std::move(o); }

}  // namespace host
