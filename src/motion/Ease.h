#pragma once

namespace motion {

// Maps the elapsed fraction of a tween (0 to 1) to the fraction of the change shown. Every ease
// starts at 0 and ends at 1; the back eases overshoot in between.
using EaseFunction = double (*)(double t);

// The easing curves the app moves things with.
class Ease final {
public:
    Ease() = delete;

    static double linear(double t);
    static double quadOut(double t);   // the tween engine's default
    static double quartOut(double t);  // screen transitions
    static double backIn(double t);    // draws back a little, then leaves fast
    static double backOut(double t);   // overshoots a little, then settles
    static double sineIn(double t);
};

}  // namespace motion
