/*
 * Runs a text script against a stage, one command a line, on a clock that moves only by whole
 * frames. A line is split into words, its command is looked up in a table, and the handler found
 * there reads its arguments through a shared cursor before it acts on the stage, a hook or a file.
 * Most handlers finish with a frame, so the next line meets a stage that has taken up the change.
 * Failures travel back as false with a reason kept in the line, and the run adds the line number.
 */
#include "host/ScriptRunner.h"

#include "display/MovieClip.h"
#include "display/PageView.h"
#include "display/TextField.h"
#include "host/AppExit.h"
#include "host/RedrawOutlines.h"
#include "host/ScriptSelector.h"
#include "host/TerminationSignal.h"
#include "host/UiThread.h"
#include "host/media/ScriptedPicker.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace host {
namespace {

// Stands in when the stage has no frame rate, so that the clock still moves and waits still end.
constexpr double DefaultFrameMs = 25;  // 40 frames per second

// Splits at any white space, so a selector or a file name in a script cannot contain a blank. Only
// `type` goes back to the line as written.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Waits and durations longer than this are mistakes in a script, not tests.
constexpr double LongestWaitMs = 60.0 * 60.0 * 1000.0;

// Describes an object and, by recursion, everything below it. Hidden objects are included with
// `visible` false, unlike in selectors, which skip them.
QJsonObject dump(const display::DisplayObject& o) {
    QJsonObject j;
    j["class"] = QString::fromStdString(o.className());
    j["name"] = QString::fromStdString(o.name());
    j["id"] = QString::fromStdString(o.scriptId());
    // Measured against the stage, so that boxes from different depths can be compared with one
    // another and with script points.
    display::Rect b = o.getBounds(o.stage());
    j["bounds"] = QJsonArray{b.x, b.y, b.width, b.height};
    j["visible"] = o.visible();
    j["alpha"] = o.alpha();
    if (auto* clip = dynamic_cast<const display::MovieClip*>(&o)) {
        j["frame"] = clip->currentFrame();
        j["label"] = QString::fromStdString(clip->currentLabel());
    }
    if (auto* text = dynamic_cast<const display::TextField*>(&o))
        j["text"] = QString::fromStdString(text->text());
    if (auto* page = dynamic_cast<const display::PageView*>(&o))
        j["text"] = QString::fromStdString(page->plainText());
    QJsonArray children;
    if (auto* c = dynamic_cast<const display::DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) children.append(dump(*child));
    j["children"] = children;
    return j;
}

}  // namespace

ScriptRunner::ScriptRunner(display::Stage& stage, ScriptHooks hooks)
    : stage_(stage), hooks_(std::move(hooks)) {}

// At 40 frames per second this is 25 ms. A rate of 0 or less must not reach the division, hence
// the default.
double ScriptRunner::frameMs() const {
    return stage_.frameRate() > 0 ? 1000.0 / stage_.frameRate() : DefaultFrameMs;
}

// One step of virtual time, which every wait and gesture is made of. Background results come
// first, then a request to terminate, then the clock, and the stage last, so that the stage's
// frame sees what the others changed. Without a frame rate the clock moves but the stage neither
// advances nor draws.
void ScriptRunner::frame() {
    double ms = frameMs();
    UiThread::runPending();
    if (TerminationSignal::take() && hooks_.closeWindow) hooks_.closeWindow();
    if (hooks_.advanceClock) hooks_.advanceClock(ms);
    if (stage_.frameRate() > 0) {
        stage_.advanceFrame();
        if (stage_.needsRender()) {
            stage_.render();
            // Kept only when something was drawn, so that a shot after some idle frames can still
            // outline the last change.
            if (!stage_.redrawnRects().empty()) lastRedrawn_ = stage_.redrawnRects();
        }
    }
}

void ScriptRunner::wait(double ms) {
    // Rounds to the nearest frame: at 25 ms a frame, 100 ms gives 4 frames and 10 ms gives none.
    // The count is fixed here, even if the frame rate changes during the wait.
    int frames = std::max(0, int(std::lround(ms / frameMs())));
    for (int i = 0; i < frames; ++i) frame();
}

Outcome<std::vector<display::DisplayObject*>> ScriptRunner::select(const std::string& text) const {
    return ScriptSelector::select(stage_, text);
}

// The cursor over one line that handlers share. Its readers return false after noting the reason,
// so a handler can chain them with || and stop at the first problem. It refers to the caller's
// text and must not outlive it.
struct ScriptRunner::Line {
    const std::string& text;
    std::vector<std::string> words;  // the command first
    std::string reason;              // why it failed
    bool quit = false;               // it ends the run
    std::size_t at = 1;              // the next word to read

    // Needs at least one word; runLine() returns before any call when there is none.
    const std::string& command() const { return words.front(); }
    bool fail(std::string why) {
        reason = std::move(why);
        return false;
    }
    // The next word as a time in milliseconds: every number a command takes is one.
    bool number(double& ms) {
        // The cursor moves on only after the word has passed both checks.
        if (at >= words.size() || !isScriptNumber(words[at])) return fail(command() + " takes a number");
        ms = std::strtod(words[at].c_str(), nullptr);
        // isScriptNumber() accepts what strtod does, including "inf" and "nan", so these are
        // refused here, before any rounding to a frame count.
        if (!std::isfinite(ms) || ms < 0 || ms > LongestWaitMs)
            return fail(command() + " takes from 0 to " + std::to_string(std::int64_t(LongestWaitMs)) +
                        " ms, not " + words[at]);
        ++at;
        return true;
    }
    // Handlers call this before acting, so that a line with a word too many changes nothing.
    bool end() {
        if (at < words.size()) return fail("unexpected '" + words[at] + "' after " + command());
        return true;
    }
    // The next word, which ends the line; `what` names it when it is missing.
    bool lastWord(std::string& out, const std::string& what) {
        if (at >= words.size()) return fail(command() + " takes " + what);
        out = words[at++];
        return end();
    }
};

// Ties each command name to its handler and is searched from the top by runLine(). A new command
// needs a row here as well as its handler.
const std::vector<ScriptRunner::Command>& ScriptRunner::commands() {
    static const std::vector<Command> table = {
        {"wait", "wait MS", &ScriptRunner::runWait},
        {"settle", "settle", &ScriptRunner::runSettle},
        {"press", "press P", &ScriptRunner::runPress},
        {"move", "move P", &ScriptRunner::runMove},
        {"release", "release P", &ScriptRunner::runRelease},
        {"tap", "tap P", &ScriptRunner::runTap},
        {"hold", "hold P MS", &ScriptRunner::runHold},
        {"drag", "drag P1 P2 MS", &ScriptRunner::runDrag},
        {"key", "key back|enter|backspace|quit", &ScriptRunner::runKey},
        {"type", "type TEXT", &ScriptRunner::runType},
        {"deactivate", "deactivate", &ScriptRunner::runDeactivate},
        {"activate", "activate", &ScriptRunner::runActivate},
        {"shot", "shot FILE.png", &ScriptRunner::runShot},
        {"tree", "tree FILE.json", &ScriptRunner::runTree},
        {"expect", "expect SELECTOR", &ScriptRunner::runExpect},
        {"expect-none", "expect-none SELECTOR", &ScriptRunner::runExpectNone},
        {"expect-screen", "expect-screen CLASS", &ScriptRunner::runExpectScreen},
        {"pick", "pick FILE|cancel", &ScriptRunner::runPick},
        {"quit", "quit", &ScriptRunner::runQuit},
        {"close", "close", &ScriptRunner::runClose},
    };
    return table;
}

// Reads one or two words and leaves the cursor behind them, so that `drag` can call it twice. The
// result is in stage coordinates. On failure the cursor stays where it was.
bool ScriptRunner::point(Line& line, display::Point& out) const {
    const auto& w = line.words;
    std::size_t& at = line.at;
    // A number in first place settles that this is X Y; anything else is taken as a selector.
    if (at < w.size() && isScriptNumber(w[at])) {
        if (at + 1 >= w.size() || !isScriptNumber(w[at + 1])) return line.fail("a point takes X Y");
        const double x = std::strtod(w[at].c_str(), nullptr), y = std::strtod(w[at + 1].c_str(), nullptr);
        if (!std::isfinite(x) || !std::isfinite(y))
            return line.fail("a point takes finite numbers, not " + w[at] + " " + w[at + 1]);
        // With a scale of 2, the script's 100 50 becomes 200, 100. Selector points below skip the
        // scale, as their bounds are already the stage's own.
        out = {x * pointScale_, y * pointScale_};
        at += 2;
        return true;
    }
    if (at >= w.size()) return line.fail("missing point");
    // SELECTOR@FX,FY is that place across and down its bounds, for objects whose middle is empty
    // (a pair of eyes) and layouts that differ from screen to screen.
    std::string selector = w[at];
    double across = 0.5, down = 0.5;
    // The last '@' counts, so a name that contains one needs a place written after it. Without a
    // place the centre is used.
    if (const auto sign = selector.rfind('@'); sign != std::string::npos) {
        const std::string place = selector.substr(sign + 1);
        selector.erase(sign);
        const auto comma = place.find(',');
        const auto fraction = [](const std::string& text, double& value) {
            if (!isScriptNumber(text)) return false;
            value = std::strtod(text.c_str(), nullptr);
            // Also refuses "nan", for which both comparisons are false.
            return value >= 0 && value <= 1;
        };
        if (comma == std::string::npos || !fraction(place.substr(0, comma), across) ||
            !fraction(place.substr(comma + 1), down))
            return line.fail("a place in an object takes two fractions from 0 to 1, not " + place);
    }
    const auto found = select(selector);
    if (!found.ok()) return line.fail(found.reason());
    if (found.value().empty()) return line.fail("nothing matches " + selector);
    // The first match is the topmost. With bounds from x 100 and 80 wide, a place of 0.25 across
    // gives x 120.
    const auto bounds = found.value().front()->getBounds(&stage_);
    out = {bounds.x + bounds.width * across, bounds.y + bounds.height * down};
    ++at;
    return true;
}

// Blank lines and comments succeed without a frame. Exceptions from a handler pass through to the
// caller; run() is what turns them into a failed line.
ScriptRunner::Result ScriptRunner::runLine(const std::string& text) {
    if (auto first = text.find_first_not_of(" \t"); first == std::string::npos || text[first] == '#')
        return {};
    Line line{text, words(text), {}, false};
    if (line.words.empty()) return {};  // only blanks of other kinds, such as a form feed
    const auto& table = commands();
    auto command =
        std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == line.command(); });
    const bool ok =
        command == table.end() ? line.fail("unknown command " + line.command()) : (this->*command->run)(line);
    return {ok, 0, ok ? std::string() : line.reason, line.quit};
}

bool ScriptRunner::runWait(Line& line) {
    double ms = 0;
    if (!line.number(ms) || !line.end()) return false;
    wait(ms);
    return true;
}

// Waits for background work up to a fixed limit, then runs a single frame. Running out of time
// fails the line and runs no frame.
bool ScriptRunner::runSettle(Line& line) {
    if (!line.end()) return false;
    if (!UiThread::settle(std::chrono::seconds(10)))
        return line.fail("background work did not finish within 10 s");
    frame();
    return true;
}

// Shared by the one-point commands. The point is settled before `act` runs, so `act` may change
// the display tree without moving it.
bool ScriptRunner::pointerAt(Line& line, const std::function<void(display::Point)>& act) {
    display::Point p;
    if (!point(line, p) || !line.end()) return false;
    act(p);
    frame();
    return true;
}

bool ScriptRunner::runPress(Line& line) {
    return pointerAt(line, [this](display::Point p) { stage_.pointerDown(p); });
}

bool ScriptRunner::runMove(Line& line) {
    return pointerAt(line, [this](display::Point p) { stage_.pointerMove(p); });
}

bool ScriptRunner::runRelease(Line& line) {
    return pointerAt(line, [this](display::Point p) { stage_.pointerUp(p); });
}

// Takes two frames: one here between press and release, so that the stage sees the pointer down,
// and one from pointerAt() after the release.
bool ScriptRunner::runTap(Line& line) {
    return pointerAt(line, [this](display::Point p) {
        stage_.pointerDown(p);
        frame();
        stage_.pointerUp(p);
    });
}

// The release comes at the point first found, even if the object has moved during the wait.
bool ScriptRunner::runHold(Line& line) {
    display::Point p;
    double ms = 0;
    if (!point(line, p) || !line.number(ms) || !line.end()) return false;
    stage_.pointerDown(p);
    wait(ms);
    stage_.pointerUp(p);
    frame();
    return true;
}

// Both ends are found before the press, so a selector for the second one does not see what the
// drag itself changes.
bool ScriptRunner::runDrag(Line& line) {
    display::Point p, q;
    double ms = 0;
    if (!point(line, p) || !point(line, q) || !line.number(ms) || !line.end()) return false;
    stage_.pointerDown(p);
    frame();
    // At least one step, so that a drag of 0 ms still reaches its end before the release.
    const int frames = std::max(1, int(std::lround(ms / frameMs())));
    for (int i = 1; i <= frames; ++i) {
        // A 100 ms drag at 25 ms a frame moves in 4 steps; from x 0 to 200 they are 50, 100, 150
        // and 200. Starting from 1 makes the last step land on the end point.
        const double t = double(i) / frames;
        stage_.pointerMove({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
        frame();
    }
    stage_.pointerUp(q);
    frame();
    return true;
}

bool ScriptRunner::runKey(Line& line) {
    static const std::map<std::string, display::Key> keys = {{"back", display::Key::Back},
                                                             {"enter", display::Key::Enter},
                                                             {"backspace", display::Key::Backspace},
                                                             {"quit", display::Key::Quit}};
    std::string name;
    if (!line.lastWord(name, "back, enter, backspace or quit")) return false;
    auto key = keys.find(name);
    if (key == keys.end()) return line.fail("unknown key " + name);
    stage_.keyDown(key->second);
    frame();
    return true;
}

bool ScriptRunner::runType(Line& line) {
    // The rest of the line as written, blanks included.
    auto start = line.text.find("type") + 4;
    // One space separates the command from its text; further ones are typed.
    if (start < line.text.size() && line.text[start] == ' ') ++start;
    stage_.typeText(line.text.substr(start));
    frame();
    return true;
}

// A hook the app did not give is no failure: the line succeeds and the frame still runs.
bool ScriptRunner::callHook(Line& line, const std::function<void()>& hook) {
    if (!line.end()) return false;
    if (hook) hook();
    frame();
    return true;
}

bool ScriptRunner::runDeactivate(Line& line) { return callHook(line, hooks_.deactivate); }

bool ScriptRunner::runActivate(Line& line) { return callHook(line, hooks_.activate); }

bool ScriptRunner::runShot(Line& line) {
    std::string file;
    if (!line.lastWord(file, "a file name")) return false;
    // The frame as kept and shown, brought up to date where it changed.
    QImage shot = stage_.render();
    if (showRedraw_) {
        QPainter painter(&shot);
        paintRedrawOutlines(painter, lastRedrawn_);
    }
    if (!shot.save(QString::fromStdString(file), "PNG")) return line.fail("cannot write " + file);
    return true;
}

bool ScriptRunner::runTree(Line& line) {
    std::string file;
    if (!line.lastWord(file, "a file name")) return false;
    QJsonArray children;
    for (auto& c : stage_.children()) children.append(dump(*c));
    QJsonObject root = dump(stage_);
    root["children"] = children;
    QFile out(QString::fromStdString(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0)
        return line.fail("cannot write " + file);
    return true;
}

// An invalid selector fails the line here, so a mistyped one cannot make `expect-none` pass. The
// pointers found are borrowed from the display tree.
bool ScriptRunner::selectNamed(Line& line, std::string& selector,
                               std::vector<display::DisplayObject*>& found) const {
    if (!line.lastWord(selector, "a selector")) return false;
    auto selected = select(selector);
    if (!selected.ok()) return line.fail(selected.reason());
    found = std::move(selected.value());
    return true;
}

bool ScriptRunner::runExpect(Line& line) {
    std::string selector;
    std::vector<display::DisplayObject*> found;
    if (!selectNamed(line, selector, found)) return false;
    if (found.empty()) return line.fail("expected " + selector + ", found none");
    return true;
}

// Selectors skip hidden objects, so one that exists but is not visible passes.
bool ScriptRunner::runExpectNone(Line& line) {
    std::string selector;
    std::vector<display::DisplayObject*> found;
    if (!selectNamed(line, selector, found)) return false;
    if (!found.empty())
        return line.fail("expected no " + selector + ", found " + std::to_string(found.size()));
    return true;
}

bool ScriptRunner::runExpectScreen(Line& line) {
    std::string expected;
    if (!line.lastWord(expected, "a class name")) return false;
    // Without the hook the name is empty, and the failure reports "none".
    const std::string current = hooks_.currentScreen ? hooks_.currentScreen() : "";
    if (current != expected)
        return line.fail("expected screen " + expected + ", found " + (current.empty() ? "none" : current));
    return true;
}

bool ScriptRunner::runPick(Line& line) {
    std::string file;
    if (!line.lastWord(file, "a file name or cancel")) return false;
    // Left empty for `cancel`, which answers the picker without a file.
    std::optional<std::string> answer;
    if (file != "cancel")
        answer = scriptFolder_.empty() || file.front() == '/' ? file : scriptFolder_ + "/" + file;
    if (!ScriptedPicker::answer(answer)) return line.fail("pick with no open photo picker");
    frame();
    return true;
}

bool ScriptRunner::runQuit(Line& line) {
    // Ends the run as the script's end does: the app is not asked.
    if (!line.end()) return false;
    line.quit = true;
    return true;
}

// The app decides: it ends the run by asking to end, now or once a question is answered.
bool ScriptRunner::runClose(Line& line) { return callHook(line, hooks_.closeWindow); }

// Counts every line read, blank ones and comments too, so the number reported matches the script
// in an editor. Both kinds of quit leave the result ok and the remaining lines unread.
ScriptRunner::Result ScriptRunner::run(std::istream& script) {
    // A request left from an earlier run would otherwise end this one after its first line.
    AppExit::clear();
    Result r;
    std::string line;
    while (std::getline(script, line)) {
        ++r.line;
        // Scripts with Windows line ends would otherwise type the carriage return as part of the
        // text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Result ran;
        try {
            ran = runLine(line);
        } catch (const std::exception& e) {
            // A failure of the script, not of the app: no crash record is kept for it.
            ran = {false, 0, std::string("error: ") + e.what(), false};
        }
        // A line can succeed and still leave the stage with a failure, which then fails the line.
        // A line's own reason takes precedence.
        if (ran.ok && stage_.checkFailure()) ran = {false, 0, *stage_.checkFailure(), false};
        if (!ran.ok) {
            r.ok = false;
            r.reason = ran.reason;
            return r;
        }
        // The app itself may have asked to end, from the line just run.
        if (ran.quit || AppExit::requested()) {
            r.quit = true;
            return r;
        }
    }
    return r;
}

ScriptRunner::Result ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {false, 0, "cannot read the script " + path};
    auto slash = path.rfind('/');
    // For "tests/run.txt" this is "tests", and `pick cat.png` then answers "tests/cat.png". A path
    // without a slash leaves it empty and names are used as given.
    scriptFolder_ = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return run(in);
}

}  // namespace host
