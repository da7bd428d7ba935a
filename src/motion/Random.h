#pragma once

#include <cstdint>
#include <random>

namespace motion {

// The app's one random generator. Every random choice (brush drops, petal colours, the parental
// gate's numbers) draws from it, so one seed (--seed N) makes a whole run repeat; without a seed
// it starts from the system's entropy.
class Random final {
public:
    using Engine = std::mt19937_64;

    Random() = delete;

    static void seed(std::uint64_t value);
    // A uniform number in [0, 1).
    static double uniform();
    // A uniform whole number in [low, high], both included; low when high < low.
    static int between(int low, int high);
    // For the standard algorithms (std::shuffle); draws from the same sequence.
    static Engine& engine();
};

}  // namespace motion
