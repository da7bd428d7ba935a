#pragma once

namespace smudge {

// The pointer's track as a brush follows it: the segment from the previous position to the newest
// one, the control point that bends it, and the smoothed width of the line drawn along it.
struct MouseHelper {
    MouseHelper(double x, double y) { setAllTo(x, y); }

    // Start, control point and end all at one point: a segment of no length.
    void setAllTo(double x, double y);
    double distanceFromStartToEnd() const;

    double start_x = 0;
    double start_y = 0;
    double mid_x = 0;
    double mid_y = 0;
    double end_x = 0;
    double end_y = 0;
    double size = 0;  // carried over from stroke to stroke
};

}  // namespace smudge
