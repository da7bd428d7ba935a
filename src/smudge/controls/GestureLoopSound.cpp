/*
 * Runs one looping sound per stroke: begin starts it at volume 0, each moved sets a new target
 * volume and restarts the stillness timer, and end stops both.
 */
#include "smudge/controls/GestureLoopSound.h"

#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "smudge/controls/ActionSounds.h"

#include <algorithm>

namespace smudge {
namespace {

// A move follows every frame (25 ms): longer than two frames without one is a finger at rest.
constexpr double StillSeconds = 0.06;
constexpr double FollowSeconds = 0.05;
constexpr double FadeSeconds = 0.25;
constexpr double EndSeconds = 0.12;

}  // namespace

GestureLoopSound::GestureLoopSound(std::string key, double fullSpeed, double volume)
    : key_(std::move(key)), fullSpeed_(fullSpeed), volume_(volume) {}

// The pending timer call holds `this`, so it must be killed before the object goes.
GestureLoopSound::~GestureLoopSound() { end(); }

void GestureLoopSound::begin() {
    end();
    // Stays false for an unknown key; moved then does nothing.
    running_ = ActionSounds::loop(key_, 0);
}

void GestureLoopSound::moved(double distance) {
    if (!running_) return;
    // With fullSpeed_ 40 and volume_ 0.8, a distance of 10 glides to 0.2, and 80 is held at 0.8.
    glideTo(volume_ * std::clamp(distance / fullSpeed_, 0.0, 1.0), FollowSeconds);
    if (stillness_) stillness_->kill();
    stillness_ = motion::Juggler::main().delayedCall(StillSeconds, [this] {
        stillness_.reset();
        glideTo(0, FadeSeconds);
    });
}

void GestureLoopSound::end() {
    if (stillness_) stillness_->kill();
    stillness_.reset();
    if (!running_) return;
    running_ = false;
    kestrel::SoundManager::Instance().finishSound(key_, EndSeconds);
}

void GestureLoopSound::glideTo(double volume, double seconds) {
    kestrel::SoundManager::Instance().fadeSound(key_, volume, seconds);
}

}  // namespace smudge
