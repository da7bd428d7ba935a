#include "smudge/views/artists/SplatterSounds.h"

#include "motion/Juggler.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/controls/ActionSounds.h"

#include <algorithm>
#include <array>

namespace smudge {
namespace {

// A batch of drops comes every 20 ms; a drop sound every few batches is what a child can tell apart.
constexpr double DropGapMs = 90;
constexpr double DropVolume = 0.8;
// A line step of this many pixels of the drawing (a brisk drag) murmurs at full volume.
constexpr double DripFullSpeed = 40;
constexpr double DripVolume = 0.9;
// Strengths from which the splash has grown to middling and to big drops.
constexpr std::int32_t MediumStrength = 10;
constexpr std::int32_t LargeStrength = 40;
// Small steps of pitch in an order that does not repeat soon, so that no two drops sound alike.
constexpr std::array<double, 7> Pitches = {1.0, 1.07, 0.94, 1.03, 0.9, 1.1, 0.97};

}  // namespace

SplatterSounds::SplatterSounds(SplatterLayer& layer)
    : layer_(layer), drip_(ActionSounds::Drip, DripFullSpeed, DripVolume) {
    subscriptions_ = {
        layer.strokeStarted.subscribe([this] { drip_.begin(); }),
        layer.lineFollowed.subscribe([this](double distance) { drip_.moved(distance); }),
        layer.strokeEnded.subscribe([this] { drip_.end(); }),
        layer.dropsAdded.subscribe([this](std::int32_t strength) { dropsAdded(strength); }),
    };
}

SplatterSounds::~SplatterSounds() {
    layer_.strokeStarted.unsubscribe(subscriptions_[0]);
    layer_.lineFollowed.unsubscribe(subscriptions_[1]);
    layer_.strokeEnded.unsubscribe(subscriptions_[2]);
    layer_.dropsAdded.unsubscribe(subscriptions_[3]);
}

void SplatterSounds::dropsAdded(std::int32_t strength) {
    const double now = motion::Juggler::main().now();
    if (now - lastDropAt_ < DropGapMs) return;
    lastDropAt_ = now;
    static constexpr const char* Sizes[] = {ActionSounds::DropSmall, ActionSounds::DropMedium,
                                            ActionSounds::DropLarge};
    std::size_t size = strength >= LargeStrength ? 2 : strength >= MediumStrength ? 1 : 0;
    // Now and then a bigger blob falls among the drops, as it does on the canvas.
    if (drops_ % 3 == 2) size = std::min<std::size_t>(size + 1, 2);
    ActionSounds::play(Sizes[size], DropVolume, Pitches[drops_ % Pitches.size()]);
    ++drops_;
}

}  // namespace smudge
