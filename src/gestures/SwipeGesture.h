#pragma once

#include "gestures/Gesture.h"

namespace gestures {

// A quick horizontal flick. Recognized while the finger moves, within MaxDurationMs of the press,
// when the movement stays within MaxAngleDegrees of the horizontal, covers MinOffsetInches and
// has come at least at the minimum velocity on average. A slow drag is no swipe, however far it
// goes: that is what a pan is for.
class SwipeGesture final : public Gesture {
public:
    static constexpr double MaxDurationMs = 500;
    static constexpr double MaxAngleDegrees = 40;
    static constexpr double MinOffsetInches = 1.0 / 6;
    // One third of an inch per 500 ms.
    static constexpr double DefaultMinVelocity = (1.0 / 3) / 0.5;  // inches per second

    explicit SwipeGesture(const std::shared_ptr<display::DisplayObject>& target,
                          motion::Juggler& juggler = motion::Juggler::main());

    // In inches per second; a caller that shares the drag with a pan raises it.
    double minVelocity() const { return minVelocity_; }
    void setMinVelocity(double inchesPerSecond) { minVelocity_ = inchesPerSecond; }

    // The movement from the press to the recognition, in pixels (negative x: to the left).
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }

private:
    void pressed(display::Point p) override;
    void moved(display::Point p) override;
    void released(display::Point p) override;
    void resetAttempt() override;

    double minVelocity_ = DefaultMinVelocity;
    display::Point press_;
    double pressedAt_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

}  // namespace gestures
