#pragma once

#include "display/Geometry.h"

#include <cstdint>
#include <vector>

namespace smudge {

// The spatter of the Splatter brush: under a finger held down with strength n, each batch throws
// more drops (up to 100) spreading wider and wider, most of them close to the finger, about one
// in 21 a big blob. All sizes grow with the factor scale.
class SplatterDrops final {
public:
    struct Drop {
        display::Point centre;
        double radius;
    };

    SplatterDrops() = delete;

    // The batch's strength a, at most 90 (reached from n = 10 on).
    static double strength(std::int32_t n);
    // How many drops a batch of strength `a` throws, u uniform in [0, 1): 10 + 0.6 a + up to 0.4 a.
    static std::int32_t count(double a, double u);
    // How far from the finger the drops may fall: about one unit more each tick up to n = 300,
    // then only by the n^0.6 term.
    static double spread(std::int32_t n, double factorScale);
    // One batch around `at`, every random number drawn from the app's generator.
    static std::vector<Drop> batch(display::Point at, std::int32_t n, double factorScale);
};

}  // namespace smudge
