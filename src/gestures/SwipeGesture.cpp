/*
 * Judges each move by its whole path from the press, and fails the attempt when the time runs out
 * first.
 */
#include "gestures/SwipeGesture.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace gestures {

SwipeGesture::SwipeGesture(const std::shared_ptr<display::DisplayObject>& target, motion::Juggler& juggler)
    : Gesture(target, juggler) {}

void SwipeGesture::pressed(display::Point p) {
    press_ = p;
    pressedAt_ = now();
    // The timer also ends an attempt whose finger rests without sending moves.
    wait(MaxDurationMs, [this] { setState(GestureState::Failed); });
}

void SwipeGesture::moved(display::Point p) {
    double elapsed = now() - pressedAt_;
    if (elapsed > MaxDurationMs) {
        setState(GestureState::Failed);
        return;
    }
    double dx = p.x - press_.x;
    double dy = p.y - press_.y;
    if (std::hypot(dx, dy) <= pixels(SlopInches)) return;  // a trembling finger says nothing yet
    // Absolute values fold all directions into 0 to 90 degrees, so left and right are treated
    // alike.
    double angle = std::atan2(std::abs(dy), std::abs(dx)) * 180 / std::numbers::pi;
    if (angle > MaxAngleDegrees) {
        setState(GestureState::Failed);
        return;
    }
    // Pixels per millisecond; a move in the same instant as the press is as fast as it gets.
    double velocity = elapsed > 0 ? std::abs(dx) / elapsed : std::numeric_limits<double>::infinity();
    // At 132 dpi and the default velocity this asks for 22 pixels at 0.088 pixels per millisecond,
    // so 22 pixels may take 250 ms.
    if (std::abs(dx) >= pixels(MinOffsetInches) && velocity >= pixels(minVelocity_) / 1000) {
        offsetX_ = dx;
        offsetY_ = dy;
        setState(GestureState::Recognized);
    }
}

void SwipeGesture::released(display::Point p) {
    // The release point may complete the swipe, so it is judged as a last move.
    moved(p);
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void SwipeGesture::resetAttempt() {
    offsetX_ = 0;
    offsetY_ = 0;
}

}  // namespace gestures
