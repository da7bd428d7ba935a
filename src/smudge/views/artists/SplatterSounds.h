#pragma once

#include "signals/Signal.h"
#include "smudge/controls/GestureLoopSound.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace smudge {

class SplatterLayer;

// What a Splatter stroke sounds like: a wet murmur that runs with the dragging finger, and a
// "plic", "plac" or "plof" for the drops it throws, bigger drops lower, a few at a time.
class SplatterSounds final {
public:
    // Listens to the layer for as long as this lives; the layer must outlive it. Going, it ends
    // the sound of a stroke under way.
    explicit SplatterSounds(SplatterLayer& layer);
    ~SplatterSounds();
    SplatterSounds(const SplatterSounds&) = delete;
    SplatterSounds& operator=(const SplatterSounds&) = delete;

private:
    void dropsAdded(std::int32_t strength);

    SplatterLayer& layer_;
    std::array<signals::SubscriptionId, 4> subscriptions_{};
    GestureLoopSound drip_;
    double lastDropAt_ = -1e9;  // on the clock, in ms
    std::size_t drops_ = 0;     // drop sounds played, for their variety
};

}  // namespace smudge
