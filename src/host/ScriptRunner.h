#pragma once

#include "display/Stage.h"

#include <QRect>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace host {

// What the runner needs of the app around the stage.
struct ScriptHooks {
    std::function<void(double ms)> advanceClock;  // moves the one clock on
    std::function<void()> activate;
    std::function<void()> deactivate;
    std::function<std::string()> currentScreen;   // class name of the navigator's current screen
};

// Runs a headless script over a stage on virtual time: one command a line (see --help of the
// app's README). Stops at the first failing line.
class ScriptRunner {
public:
    ScriptRunner(display::Stage& stage, ScriptHooks hooks);

    // X Y points in the script are multiplied by this (a script written for 1024 x 768 runs on a
    // screen twice as large with 2).
    void setPointScale(double scale) { pointScale_ = scale; }
    // Shots show the rectangles the last drawn frame drew again, outlined.
    void setShowRedraw(bool show) { showRedraw_ = show; }

    struct Result {
        bool ok = true;
        int line = 0;
        std::string reason;
        bool quit = false;
    };
    Result run(std::istream& script);
    Result runFile(const std::string& path);
    // Runs one command; false with a reason when it fails.
    bool runLine(const std::string& line, std::string& reason, bool& quit);

    // Advances virtual time by whole frames, delivering background results before each frame.
    void wait(double ms);

    // The display objects a selector matches, topmost first.
    std::vector<display::DisplayObject*> select(const std::string& selector, std::string& error) const;

private:
    void frame();
    bool point(const std::vector<std::string>& words, std::size_t& at, display::Point& out, std::string& error) const;
    double frameMs() const;

    display::Stage& stage_;
    ScriptHooks hooks_;
    std::string scriptFolder_;  // `pick` names files relative to it
    double pointScale_ = 1;
    bool showRedraw_ = false;
    std::vector<QRect> lastRedrawn_;  // of the last frame that drew anything
};

}  // namespace host
