#pragma once

#include "gestures/Gesture.h"

namespace gestures {

// One tap, or several in a row (a double tap): each press released where it went down, each
// next press soon after the last release and near the first press. Recognized on the last
// release.
class TapGesture final : public Gesture {
public:
    static constexpr double MaxTapDelayMs = 400;          // from a release to the next press
    static constexpr double MaxTapDurationMs = 1500;      // a press held longer is no tap
    static constexpr double MaxTapDistanceInches = 0.25;  // from the first press to the next ones

    explicit TapGesture(const std::shared_ptr<display::DisplayObject>& target, int numTapsRequired = 1,
                        motion::Juggler& juggler = motion::Juggler::main());

    int numTapsRequired() const { return numTapsRequired_; }

private:
    void pressed(display::Point p) override;
    void moved(display::Point p) override;
    void released(display::Point p) override;
    void resetAttempt() override;

    int numTapsRequired_;
    int taps_ = 0;  // released so far in this attempt
    display::Point firstPress_;
    display::Point press_;
    double pressedAt_ = 0;
};

}  // namespace gestures
