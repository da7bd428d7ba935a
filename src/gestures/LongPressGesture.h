#pragma once

#include "gestures/Gesture.h"

namespace gestures {

// One touch held still for a while. Began when the time has passed without the finger moving
// beyond the slop; then Changed with every move and Ended on the release.
class LongPressGesture final : public Gesture {
public:
    static constexpr double MinPressDurationMs = 500;

    explicit LongPressGesture(const std::shared_ptr<display::DisplayObject>& target,
                              motion::Juggler& juggler = motion::Juggler::main());

private:
    void pressed(display::Point p) override;
    void moved(display::Point p) override;
    void released(display::Point p) override;

    display::Point press_;
};

}  // namespace gestures
