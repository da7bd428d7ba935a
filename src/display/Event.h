#pragma once

#include "display/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>

namespace display {

class DisplayObject;

namespace EventType {
inline constexpr const char* PointerDown = "pointerDown";
inline constexpr const char* PointerUp = "pointerUp";
inline constexpr const char* PointerMove = "pointerMove";
inline constexpr const char* PointerOut = "pointerOut";
inline constexpr const char* PointerOver = "pointerOver";
inline constexpr const char* Click = "click";
inline constexpr const char* KeyDown = "keyDown";
inline constexpr const char* Change = "change";  // an input field's text was edited
inline constexpr const char* FocusIn = "focusIn";
inline constexpr const char* FocusOut = "focusOut";
inline constexpr const char* Added = "added";
inline constexpr const char* Removed = "removed";
inline constexpr const char* AddedToStage = "addedToStage";
inline constexpr const char* RemovedFromStage = "removedFromStage";
}  // namespace EventType

enum class EventPhase { None, Capturing, AtTarget, Bubbling };

// An event travelling through the display tree: down from the root (capture), at the target, and
// back up (bubble) when it bubbles. Subclass it for events of your own.
class Event {
public:
    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    DisplayObject* target() const { return target_; }
    DisplayObject* currentTarget() const { return currentTarget_; }

    void stopImmediatePropagation() {
        propagationStopped_ = true;
        immediateStopped_ = true;
    }

private:
    friend class DisplayObject;
    std::string type_;
    bool bubbles_;
    DisplayObject* target_ = nullptr;
    DisplayObject* currentTarget_ = nullptr;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
};

// A pointer event: the one primary pointer (a finger or the mouse) at a stage position.
class PointerEvent final : public Event {
public:
    PointerEvent(std::string type, Point stagePoint, bool bubbles = true)
        : Event(std::move(type), bubbles), stagePoint_(stagePoint) {}
    double stageX() const { return stagePoint_.x; }
    double stageY() const { return stagePoint_.y; }
    Point stagePoint() const { return stagePoint_; }

private:
    Point stagePoint_;
};

// Quit is the desktop's Ctrl+Q.
enum class Key { Back, Enter, Backspace, Left, Right, Quit, Other };

class KeyEvent final : public Event {
public:
    KeyEvent(Key key, std::string text = {})
        : Event(EventType::KeyDown, true), key_(key), text_(std::move(text)) {}
    Key key() const { return key_; }
    const std::string& text() const { return text_; }

private:
    Key key_;
    std::string text_;
};

using EventListener = std::function<void(Event&)>;
using ListenerId = std::uint64_t;

}  // namespace display
