#include "motion/Ease.h"

#include <cmath>
#include <numbers>

namespace motion {

namespace {
// How far the back eases overshoot: about 10 % of the change.
constexpr double Overshoot = 1.70158;
}  // namespace

double Ease::linear(double t) { return t; }

double Ease::quadOut(double t) { return t * (2 - t); }

double Ease::quartOut(double t) {
    double u = 1 - t;
    return 1 - u * u * u * u;
}

// Written so that t = 1 gives exactly 1.
double Ease::backIn(double t) { return t * t * (t + Overshoot * (t - 1)); }

double Ease::backOut(double t) {
    double u = t - 1;
    return u * u * (u + Overshoot * t) + 1;
}

double Ease::sineIn(double t) {
    if (t >= 1) return 1;  // cos(pi/2) is not exactly 0
    return 1 - std::cos(t * std::numbers::pi / 2);
}

}  // namespace motion
