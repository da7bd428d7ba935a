/*
 * Turns a hold strength n into one batch of randomly placed drops. batch derives a from n through
 * strength, uses a for the number and the size of the drops, and takes their reach from spread.
 * Nothing is kept between calls; a splash grows as the caller passes a larger n.
 */
#include "smudge/canvas/artists/SplatterDrops.h"

#include "motion/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace smudge {
namespace {

// Halves go up.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

}  // namespace

// n must not be negative: a fractional power of a negative number is NaN. n = 4 gives 60^0.9,
// about 39.8.
double SplatterDrops::strength(std::int32_t n) { return std::min(90.0, std::pow(15.0 * n, 0.9)); }

std::int32_t SplatterDrops::count(double a, double u) {
    return 10 + static_cast<std::int32_t>(roundHalfUp(0.6 * a)) +
           static_cast<std::int32_t>(roundHalfUp(0.4 * a * u));
}

double SplatterDrops::spread(std::int32_t n, double factorScale) {
    return factorScale * (30 + std::min(300.0, double(n)) + std::pow(double(n), 0.6));
}

std::vector<SplatterDrops::Drop> SplatterDrops::batch(display::Point at, std::int32_t n, double factorScale) {
    const double a = strength(n);
    const double reach = spread(n, factorScale);
    const std::int32_t drops = count(a, motion::Random::uniform());
    std::vector<Drop> out;
    out.reserve(std::size_t(drops));
    for (std::int32_t i = 0; i < drops; ++i) {
        const double u1 = motion::Random::uniform();
        const double u2 = motion::Random::uniform();
        const double u3 = motion::Random::uniform();
        const double u4 = motion::Random::uniform();
        // u1 = 0.5 lands at a sixteenth of reach. r stays within reach, so the base of the 0.4
        // power below cannot go negative.
        const double r = reach * std::pow(u1, 4);
        const double angle = 2 * std::numbers::pi * u2;
        // The integer part is 1 only for u3 of at least 1 / 1.05: a big blob.
        const double sizeClass = 1 + 15 * std::floor(1.05 * u3) + a / 90;
        out.push_back({{at.x + r * std::cos(angle), at.y + r * std::sin(angle)},
                       sizeClass * factorScale * std::pow(u4, 1.2) * std::pow(reach - r, 0.4) / 14});
    }
    return out;
}

}  // namespace smudge
