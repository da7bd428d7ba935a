/*
 * Decides a drag's direction once, when it leaves the slop, and from then on reports sideways
 * steps between pointer positions.
 */
#include "gestures/PanGesture.h"

#include <cmath>

namespace gestures {

PanGesture::PanGesture(const std::shared_ptr<display::DisplayObject>& target, motion::Juggler& juggler)
    : Gesture(target, juggler) {}

void PanGesture::pressed(display::Point p) {
    press_ = last_ = p;
    offsetX_ = 0;
    if (touchCount() > maxTouches_) setState(GestureState::Failed);
}

void PanGesture::moved(display::Point p) {
    if (state() == GestureState::Possible) {
        if (distance(p, press_) <= pixels(SlopInches)) return;
        // A tie counts as sideways: 20 across and 20 down begins a pan.
        if (std::abs(p.y - press_.y) > std::abs(p.x - press_.x)) {
            setState(GestureState::Failed);
            return;
        }
    }
    // A press at 100 and a first report at 120 give 20; a move to 125 then gives 5.
    offsetX_ = p.x - last_.x;
    last_ = p;
    setState(state() == GestureState::Possible ? GestureState::Began : GestureState::Changed);
}

void PanGesture::released(display::Point p) {
    if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
        return;
    }
    offsetX_ = p.x - last_.x;
    last_ = p;
    setState(GestureState::Ended);
}

}  // namespace gestures
