#pragma once

#include "display/Stage.h"
#include "host/Outcome.h"

#include <QRect>

#include <functional>
#include <optional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What the runner needs of the app around the stage.
struct ScriptHooks {
    std::function<void(double ms)> advanceClock;  // moves the one clock on
    // The milliseconds until the clock has work (0 while something moves), none when it has none.
    std::function<std::optional<double>()> msUntilClockWork;
    // Calls `wake` whenever work comes onto the clock; the function returned stops it.
    std::function<std::function<void()>(std::function<void()> wake)> watchClockWork;
    std::function<void()> activate;
    std::function<void()> deactivate;
    std::function<std::string()> currentScreen;  // class name of the navigator's current screen
    // The window is asked to close: its close button, Alt+F4, the session ending.
    std::function<void()> closeWindow;
};

// Runs a headless script over a stage on virtual time: one command a line, from the table of
// `commands()` (the README's "Running headless" lists the same). Stops at the first failing line.
class ScriptRunner {
public:
    struct Line;  // the line a command runs on, with its words and its failure reason
    // A command of the script language: its usage line and the handler that runs it, which fails
    // with the reason in the line.
    struct Command {
        std::string_view name;
        std::string_view usage;
        bool (ScriptRunner::*run)(Line& line);
    };
    static const std::vector<Command>& commands();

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
    // Runs one command: its outcome, with no line number.
    Result runLine(const std::string& line);

    // Advances virtual time by whole frames, delivering background results before each frame.
    void wait(double ms);

    // The display objects a selector matches, topmost first; refused when it is no selector.
    Outcome<std::vector<display::DisplayObject*>> select(const std::string& selector) const;

private:
    void frame();
    // Reads the next point of the line: X Y (scaled by the point scale) or a selector's centre.
    bool point(Line& line, display::Point& out) const;
    double frameMs() const;

    // Runs `act` at the line's one point, then a frame.
    bool pointerAt(Line& line, const std::function<void(display::Point)>& act);
    // Calls the hook if the app gave one, then a frame.
    bool callHook(Line& line, const std::function<void()>& hook);
    // Reads the line's one selector and what it matches.
    bool selectNamed(Line& line, std::string& selector, std::vector<display::DisplayObject*>& found) const;

    bool runWait(Line& line);
    bool runSettle(Line& line);
    bool runPress(Line& line);
    bool runMove(Line& line);
    bool runRelease(Line& line);
    bool runTap(Line& line);
    bool runHold(Line& line);
    bool runDrag(Line& line);
    bool runKey(Line& line);
    bool runType(Line& line);
    bool runDeactivate(Line& line);
    bool runActivate(Line& line);
    bool runShot(Line& line);
    bool runTree(Line& line);
    bool runExpect(Line& line);
    bool runExpectNone(Line& line);
    bool runExpectScreen(Line& line);
    bool runPick(Line& line);
    bool runQuit(Line& line);
    bool runClose(Line& line);

    display::Stage& stage_;
    ScriptHooks hooks_;
    std::string scriptFolder_;  // `pick` names files relative to it
    double pointScale_ = 1;
    bool showRedraw_ = false;
    std::vector<QRect> lastRedrawn_;  // of the last frame that drew anything
};

}  // namespace host
