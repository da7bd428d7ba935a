#include "host/Browser.h"

#include <fstream>
#include <iostream>

#include <QDesktopServices>
#include <QUrl>

namespace host {
namespace {

std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> o = [](const std::string& url) {
        if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url))))
            std::cerr << "Browser not opened: " << url << "\n";
    };
    return o;
}

}  // namespace

void Browser::open(const std::string& url) { opener()(url); }

void Browser::logTo(const std::string& file) {
    opener() = [file](const std::string& url) {
        std::ofstream log(file, std::ios::app);
        log << url << "\n";
        if (!log) std::cerr << "Browser log not written: " << file << "\n";
    };
}

void Browser::openNothing() {
    opener() = [](const std::string&) {};
}

void Browser::setOpener(std::function<void(const std::string&)> o) { opener() = std::move(o); }

}  // namespace host
