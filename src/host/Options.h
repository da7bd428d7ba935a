#pragma once

#include "host/media/MediaTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The command line of the app.
struct Options {
    std::optional<int> screenWidth, screenHeight;        // --screen WxH
    std::optional<double> dpi;                           // --dpi N
    std::optional<std::string> os;                       // --os TEXT
    std::optional<std::string> dataDir;                  // --data-dir DIR
    bool fullscreen = false;                             // --fullscreen
    bool headless = false;                               // --headless
    std::optional<std::string> script;                   // --script FILE
    std::optional<std::string> assetSheet;               // --asset-sheet FILE.png
    std::optional<std::string> analyticsLog;             // --analytics-log FILE
    std::optional<std::string> soundLog;                 // --sound-log FILE
    std::optional<std::uint64_t> seed;                   // --seed N
    std::optional<std::vector<CameraPosition>> cameras;  // --cameras LIST: synthetic cameras
    bool photoLibrary = true;                            // false with --no-photo-library
    bool sound = true;                                   // false with --no-sound
    std::optional<std::string> webHost;                  // --web-host URL
    std::optional<std::string> language;                 // --language CODE
    std::optional<std::string> browserLog;               // --browser-log FILE
    std::optional<std::string> printTo;                  // --print-to FILE.pdf
    bool checkRedraw = false;                            // --check-redraw
    bool checkTextFit = false;                           // --check-text-fit
    bool checkTranslated = false;                        // --check-translated
    bool showRedraw = false;                             // --show-redraw
    bool logLatency = false;                             // --log-latency
    double scriptScale = 1;                              // --script-scale F
    bool help = false;
    bool version = false;  // --version

    // Parses the arguments after the program name; throws std::invalid_argument naming a bad one.
    static Options parse(const std::vector<std::string>& args);
    // The flags, and the storage directory that the app uses when --data-dir is not given.
    static std::string usage(const std::string& defaultDataDir);
};

}  // namespace host
