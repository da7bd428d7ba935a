/*
 * Leaves the decision to the base class's timer; moving away or releasing early fails the attempt,
 * which also stops that timer.
 */
#include "gestures/LongPressGesture.h"

namespace gestures {

LongPressGesture::LongPressGesture(const std::shared_ptr<display::DisplayObject>& target,
                                   motion::Juggler& juggler)
    : Gesture(target, juggler) {}

void LongPressGesture::pressed(display::Point p) {
    press_ = p;
    wait(MinPressDurationMs, [this] { setState(GestureState::Began); });
}

void LongPressGesture::moved(display::Point p) {
    if (state() == GestureState::Possible) {
        if (distance(p, press_) > pixels(SlopInches)) setState(GestureState::Failed);
        return;
    }
    // Once begun, the slop no longer matters, and even a small move is reported.
    setState(GestureState::Changed);
}

void LongPressGesture::released(display::Point) {
    setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
}

}  // namespace gestures
