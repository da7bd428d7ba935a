#pragma once

#include "gestures/Gesture.h"

#include <limits>

namespace gestures {

// A horizontal drag. Began once the finger has moved beyond the slop, more sideways than up or
// down (a mostly vertical drag fails); then Changed with every move and Ended on the release.
class PanGesture final : public Gesture {
public:
    explicit PanGesture(const std::shared_ptr<display::DisplayObject>& target,
                        motion::Juggler& juggler = motion::Juggler::main());

    // More touches than this make the attempt fail; no limit by default.
    int maxTouches() const { return maxTouches_; }
    void setMaxTouches(int count) { maxTouches_ = count; }

    // The horizontal movement since the previous report (for Began: since the press), in pixels.
    double offsetX() const { return offsetX_; }

private:
    void pressed(display::Point p) override;
    void moved(display::Point p) override;
    void released(display::Point p) override;

    int maxTouches_ = std::numeric_limits<int>::max();
    display::Point press_;
    display::Point last_;
    double offsetX_ = 0;
};

}  // namespace gestures
