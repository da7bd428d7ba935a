/*
 * Serves all draws from a single lazily created engine.
 */
#include "motion/Random.h"

namespace motion {

Random::Engine& Random::engine() {
    static Engine generator{std::random_device{}()};
    return generator;
}

void Random::seed(std::uint64_t value) { engine().seed(value); }

double Random::uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

int Random::between(int low, int high) {
    // The standard distribution requires low <= high; this early return also leaves the sequence
    // untouched.
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high)(engine());
}

}  // namespace motion
