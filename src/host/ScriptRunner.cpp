#include "host/ScriptRunner.h"

#include "display/MovieClip.h"
#include "display/PageView.h"
#include "display/TextField.h"
#include "host/AppExit.h"
#include "host/RedrawOutlines.h"
#include "host/UiThread.h"
#include "host/media/ScriptedPicker.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace host {
namespace {

constexpr double DefaultFrameMs = 25;  // 40 frames per second

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// Waits and durations longer than this are mistakes in a script, not tests.
constexpr double LongestWaitMs = 60.0 * 60.0 * 1000.0;

bool visibleOnStage(const display::DisplayObject& o) {
    for (const display::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->isMask()) return false;
    return true;
}

struct Selector {
    std::map<std::string, std::string> keys;
    int index = 0;
};

bool parseSelector(const std::string& text, Selector& out, std::string& error) {
    std::string body = text;
    auto hash = text.rfind('#');
    if (hash != std::string::npos) {
        std::string n = text.substr(hash + 1);
        if (!isNumber(n)) {
            error = "bad index in selector " + text;
            return false;
        }
        out.index = std::stoi(n);
        body = text.substr(0, hash);
    }
    std::istringstream in(body);
    for (std::string part; std::getline(in, part, ',');) {
        auto eq = part.find('=');
        if (eq == std::string::npos) {
            error = "selector part without '=': " + part;
            return false;
        }
        std::string key = part.substr(0, eq);
        if (key != "name" && key != "id" && key != "class" && key != "class^" && key != "parent" &&
            key != "under") {
            error = "unknown selector key " + key;
            return false;
        }
        out.keys[key] = part.substr(eq + 1);
    }
    if (out.keys.empty()) {
        error = "empty selector";
        return false;
    }
    return true;
}

bool matches(const display::DisplayObject& o, const Selector& s) {
    for (auto& [key, value] : s.keys) {
        if (key == "name" && o.name() != value) return false;
        if (key == "id" && o.scriptId() != value) return false;
        if (key == "class" && o.className() != value) return false;
        if (key == "class^" && o.className().rfind(value, 0) != 0) return false;
        if (key == "parent") {
            auto* p = o.parent();
            if (!p || (p->name() != value && p->className() != value)) return false;
        }
        if (key == "under") {
            bool found = false;
            for (auto* p = o.parent(); p && !found; p = p->parent())
                found = p->name() == value || p->className() == value;
            if (!found) return false;
        }
    }
    return true;
}

void collect(display::DisplayObject& o, std::vector<display::DisplayObject*>& out) {
    if (!o.visible() || o.isMask()) return;
    out.push_back(&o);
    if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) collect(*child, out);
}

QJsonObject dump(const display::DisplayObject& o) {
    QJsonObject j;
    j["class"] = QString::fromStdString(o.className());
    j["name"] = QString::fromStdString(o.name());
    j["id"] = QString::fromStdString(o.scriptId());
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

double ScriptRunner::frameMs() const {
    return stage_.frameRate() > 0 ? 1000.0 / stage_.frameRate() : DefaultFrameMs;
}

void ScriptRunner::frame() {
    double ms = frameMs();
    UiThread::runPending();
    if (hooks_.advanceClock) hooks_.advanceClock(ms);
    if (stage_.frameRate() > 0) {
        stage_.advanceFrame();
        if (stage_.needsRender()) {
            stage_.render();
            if (!stage_.redrawnRects().empty()) lastRedrawn_ = stage_.redrawnRects();
        }
    }
}

void ScriptRunner::wait(double ms) {
    int frames = std::max(0, int(std::lround(ms / frameMs())));
    for (int i = 0; i < frames; ++i) frame();
}

std::vector<display::DisplayObject*> ScriptRunner::select(const std::string& text, std::string& error) const {
    Selector s;
    std::vector<display::DisplayObject*> found;
    if (!parseSelector(text, s, error)) return found;
    std::vector<display::DisplayObject*> all;
    for (auto& child : stage_.children()) collect(*child, all);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (matches(**it, s) && visibleOnStage(**it)) found.push_back(*it);
    if (s.index > 0) {
        if (s.index >= int(found.size())) return {};
        return {found[s.index]};
    }
    return found;
}

bool ScriptRunner::point(const std::vector<std::string>& w, std::size_t& at, display::Point& out,
                         std::string& error) const {
    if (at < w.size() && isNumber(w[at])) {
        if (at + 1 >= w.size() || !isNumber(w[at + 1])) {
            error = "a point takes X Y";
            return false;
        }
        const double x = std::strtod(w[at].c_str(), nullptr), y = std::strtod(w[at + 1].c_str(), nullptr);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            error = "a point takes finite numbers, not " + w[at] + " " + w[at + 1];
            return false;
        }
        out = {x * pointScale_, y * pointScale_};
        at += 2;
        return true;
    }
    if (at >= w.size()) {
        error = "missing point";
        return false;
    }
    auto found = select(w[at], error);
    if (!error.empty()) return false;
    if (found.empty()) {
        error = "nothing matches " + w[at];
        return false;
    }
    display::Rect b = found.front()->getBounds(&stage_);
    out = b.center();
    ++at;
    return true;
}

bool ScriptRunner::runLine(const std::string& raw, std::string& reason, bool& quit) {
    std::string line = raw;
    if (auto hash = line.find_first_not_of(" \t"); hash == std::string::npos || line[hash] == '#')
        return true;
    auto w = words(line);
    if (w.empty()) return true;  // only blanks of other kinds, such as a form feed
    const std::string& cmd = w[0];
    std::size_t at = 1;
    auto needNumber = [&](double& v) {
        if (at >= w.size() || !isNumber(w[at])) {
            reason = cmd + " takes a number";
            return false;
        }
        v = std::strtod(w[at].c_str(), nullptr);
        // Every number a command takes is a time in milliseconds.
        if (!std::isfinite(v) || v < 0 || v > LongestWaitMs) {
            reason =
                cmd + " takes from 0 to " + std::to_string(std::int64_t(LongestWaitMs)) + " ms, not " + w[at];
            return false;
        }
        ++at;
        return true;
    };
    auto noMore = [&] {
        if (at < w.size()) {
            reason = "unexpected '" + w[at] + "' after " + cmd;
            return false;
        }
        return true;
    };
    display::Point p, q;
    double ms = 0;
    if (cmd == "wait") {
        if (!needNumber(ms) || !noMore()) return false;
        wait(ms);
    } else if (cmd == "settle") {
        if (!noMore()) return false;
        if (!UiThread::settle(std::chrono::seconds(10))) {
            reason = "background work did not finish within 10 s";
            return false;
        }
        frame();
    } else if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "tap") {
        if (!point(w, at, p, reason) || !noMore()) return false;
        if (cmd == "press") stage_.pointerDown(p);
        if (cmd == "move") stage_.pointerMove(p);
        if (cmd == "release") stage_.pointerUp(p);
        if (cmd == "tap") {
            stage_.pointerDown(p);
            frame();
            stage_.pointerUp(p);
        }
        frame();
    } else if (cmd == "hold") {
        if (!point(w, at, p, reason) || !needNumber(ms) || !noMore()) return false;
        stage_.pointerDown(p);
        wait(ms);
        stage_.pointerUp(p);
        frame();
    } else if (cmd == "drag") {
        if (!point(w, at, p, reason) || !point(w, at, q, reason) || !needNumber(ms) || !noMore())
            return false;
        stage_.pointerDown(p);
        frame();
        int frames = std::max(1, int(std::lround(ms / frameMs())));
        for (int i = 1; i <= frames; ++i) {
            double t = double(i) / frames;
            stage_.pointerMove({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            frame();
        }
        stage_.pointerUp(q);
        frame();
    } else if (cmd == "key") {
        if (at >= w.size()) {
            reason = "key takes back, enter, backspace or quit";
            return false;
        }
        std::string k = w[at++];
        if (!noMore()) return false;
        if (k == "back")
            stage_.keyDown(display::Key::Back);
        else if (k == "enter")
            stage_.keyDown(display::Key::Enter);
        else if (k == "backspace")
            stage_.keyDown(display::Key::Backspace);
        else if (k == "quit")
            stage_.keyDown(display::Key::Quit);
        else {
            reason = "unknown key " + k;
            return false;
        }
        frame();
    } else if (cmd == "type") {
        auto start = line.find("type") + 4;
        if (start < line.size() && line[start] == ' ') ++start;
        stage_.typeText(line.substr(start));
        frame();
    } else if (cmd == "deactivate" || cmd == "activate") {
        if (!noMore()) return false;
        auto& hook = cmd == "activate" ? hooks_.activate : hooks_.deactivate;
        if (hook) hook();
        frame();
    } else if (cmd == "shot" || cmd == "tree") {
        if (at >= w.size()) {
            reason = cmd + " takes a file name";
            return false;
        }
        std::string file = w[at++];
        if (!noMore()) return false;
        if (cmd == "shot") {
            // The frame as kept and shown, brought up to date where it changed.
            QImage shot = stage_.render();
            if (showRedraw_) {
                QPainter painter(&shot);
                paintRedrawOutlines(painter, lastRedrawn_);
            }
            if (!shot.save(QString::fromStdString(file), "PNG")) {
                reason = "cannot write " + file;
                return false;
            }
        } else {
            QJsonArray children;
            for (auto& c : stage_.children()) children.append(dump(*c));
            QJsonObject root = dump(stage_);
            root["children"] = children;
            QFile out(QString::fromStdString(file));
            if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson()) < 0) {
                reason = "cannot write " + file;
                return false;
            }
        }
    } else if (cmd == "expect" || cmd == "expect-none") {
        if (at >= w.size()) {
            reason = cmd + " takes a selector";
            return false;
        }
        std::string sel = w[at++];
        if (!noMore()) return false;
        auto found = select(sel, reason);
        if (!reason.empty()) return false;
        if (cmd == "expect" && found.empty()) {
            reason = "expected " + sel + ", found none";
            return false;
        }
        if (cmd == "expect-none" && !found.empty()) {
            reason = "expected no " + sel + ", found " + std::to_string(found.size());
            return false;
        }
    } else if (cmd == "expect-screen") {
        if (at >= w.size()) {
            reason = "expect-screen takes a class name";
            return false;
        }
        std::string cls = w[at++];
        if (!noMore()) return false;
        std::string current = hooks_.currentScreen ? hooks_.currentScreen() : "";
        if (current != cls) {
            reason = "expected screen " + cls + ", found " + (current.empty() ? "none" : current);
            return false;
        }
    } else if (cmd == "pick") {
        if (at >= w.size()) {
            reason = "pick takes a file name or cancel";
            return false;
        }
        std::string file = w[at++];
        if (!noMore()) return false;
        std::optional<std::string> answer;
        if (file != "cancel")
            answer = scriptFolder_.empty() || file.front() == '/' ? file : scriptFolder_ + "/" + file;
        if (!ScriptedPicker::answer(answer)) {
            reason = "pick with no open photo picker";
            return false;
        }
        frame();
    } else if (cmd == "quit" || cmd == "close") {
        // A closed window ends the run as the script's end does: the app is not asked.
        if (!noMore()) return false;
        quit = true;
    } else {
        reason = "unknown command " + cmd;
        return false;
    }
    return true;
}

ScriptRunner::Result ScriptRunner::run(std::istream& script) {
    AppExit::clear();
    Result r;
    std::string line;
    while (std::getline(script, line)) {
        ++r.line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string reason;
        bool quit = false;
        bool ok = false;
        try {
            ok = runLine(line, reason, quit);
        } catch (const std::exception& e) {
            // A failure of the script, not of the app: no crash record is kept for it.
            reason = std::string("error: ") + e.what();
        }
        if (ok && stage_.redrawFailure()) {
            ok = false;
            reason = *stage_.redrawFailure();
        }
        if (!ok) {
            r.ok = false;
            r.reason = reason;
            return r;
        }
        // The app itself may have asked to end, from the line just run.
        if (quit || AppExit::requested()) {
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
    scriptFolder_ = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return run(in);
}

}  // namespace host
