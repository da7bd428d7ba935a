#pragma once

#include "display/DisplayObject.h"
#include "display/Event.h"
#include "display/Geometry.h"
#include "gestures/Settings.h"
#include "motion/Juggler.h"
#include "motion/Timer.h"
#include "signals/Signal.h"

#include <functional>
#include <memory>

namespace display {
class Stage;
}

namespace gestures {

// Possible until the recogniser decides. A discrete gesture (tap, swipe) then becomes Recognized;
// a continuous one (long press, pan) goes Began, Changed..., Ended. Failed: the movement was not
// this gesture. Cancelled: a gesture that had begun was cut short (the recogniser was disabled).
enum class GestureState { Possible, Began, Changed, Ended, Recognized, Failed, Cancelled };

// A recogniser attached to one display object. An attempt starts with a press on the object (or
// on a child of it, as presses bubble) and follows the pointer over the whole stage until it is
// released. Time comes from the juggler's clock.
//
// Recognisers are held by std::shared_ptr, so that one released by a subscriber of its own signal
// lives until that dispatch is over. The target is held weakly; the stage must outlive the
// recogniser while a press is followed.
class Gesture : public std::enable_shared_from_this<Gesture> {
public:
    // How far a finger may wander and still count as holding still.
    static constexpr double SlopInches = 0.1;

    virtual ~Gesture();
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    GestureState state() const { return state_; }
    // The watched object; null after dispose or once the object is gone.
    display::DisplayObject* target() const { return target_.lock().get(); }
    // Where the pointer was last seen, in stage pixels.
    display::Point location() const { return location_; }

    bool enabled() const { return enabled_; }
    // A disabled recogniser ignores presses; disabling it cancels a gesture that has begun.
    void setEnabled(bool enabled);

    // Detaches the recogniser at once, without dispatching anything; every signal loses its
    // subscribers. It recognises nothing afterwards.
    void dispose();

    signals::Signal<> began;
    signals::Signal<> changed;
    signals::Signal<> ended;
    signals::Signal<> recognized;
    signals::Signal<> failed;
    signals::Signal<> cancelled;

protected:
    Gesture(const std::shared_ptr<display::DisplayObject>& target, motion::Juggler& juggler);

    // The pointer went down on the target, moved, or came up. Moves and the release reach the
    // recogniser only while its state is Possible, Began or Changed.
    virtual void pressed(display::Point p) = 0;
    virtual void moved(display::Point p) = 0;
    virtual void released(display::Point p) = 0;
    // Forgets what an earlier attempt learned, before a new one starts.
    virtual void resetAttempt() {}

    void setState(GestureState state);
    int touchCount() const { return touches_; }
    double now() const { return juggler_.now(); }
    // Runs `then` once after `ms` unless the attempt ends first or cancelWait is called.
    void wait(double ms, std::function<void()> then);
    void cancelWait();
    static double pixels(double inches) { return Settings::pixels(inches); }
    static double distance(display::Point a, display::Point b);

private:
    static bool isFinal(GestureState state);
    bool followsMoves() const;
    void onPointerDown(display::Event& event);
    void onPointerMove(display::Point p);
    void onPointerUp(display::Point p);
    void follow(display::Stage& stage);
    void unfollow();

    std::weak_ptr<display::DisplayObject> target_;
    display::ListenerId downListener_ = 0;
    motion::Juggler& juggler_;
    std::unique_ptr<motion::Timer> waitTimer_;
    std::function<void()> afterWait_;
    display::Stage* stage_ = nullptr;  // the stage followed while the pointer is down
    std::weak_ptr<display::DisplayObject> stageRef_;
    bool stageShared_ = false;  // whether stageRef_ tells when the stage is gone
    signals::SubscriptionId moveSubscription_ = 0;
    signals::SubscriptionId upSubscription_ = 0;
    GestureState state_ = GestureState::Possible;
    display::Point location_;
    int touches_ = 0;
    bool enabled_ = true;
    bool disposed_ = false;
};

}  // namespace gestures
