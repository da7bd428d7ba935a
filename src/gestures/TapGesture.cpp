/*
 * Counts releases across presses within one attempt, with the wait timer running only between a
 * release and the next press.
 */
#include "gestures/TapGesture.h"

#include <algorithm>

namespace gestures {

TapGesture::TapGesture(const std::shared_ptr<display::DisplayObject>& target, int numTapsRequired,
                       motion::Juggler& juggler)
    : Gesture(target, juggler), numTapsRequired_(std::max(1, numTapsRequired)) {}

void TapGesture::pressed(display::Point p) {
    if (taps_ == 0) {
        firstPress_ = p;
    } else {
        // The next press came in time, so the timeout must not fail it while it is held.
        cancelWait();
        if (distance(p, firstPress_) > pixels(MaxTapDistanceInches)) {
            setState(GestureState::Failed);
            return;
        }
    }
    press_ = p;
    pressedAt_ = now();
}

void TapGesture::moved(display::Point p) {
    if (distance(p, press_) > pixels(SlopInches)) setState(GestureState::Failed);
}

void TapGesture::released(display::Point p) {
    // Position is checked again because a release can arrive at a new point without a move before
    // it.
    if (distance(p, press_) > pixels(SlopInches) || now() - pressedAt_ > MaxTapDurationMs) {
        setState(GestureState::Failed);
        return;
    }
    if (++taps_ >= numTapsRequired_) {
        setState(GestureState::Recognized);
        return;
    }
    wait(MaxTapDelayMs, [this] { setState(GestureState::Failed); });
}

void TapGesture::resetAttempt() { taps_ = 0; }

}  // namespace gestures
