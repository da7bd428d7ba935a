#pragma once

#include "motion/Juggler.h"

#include <atomic>
#include <memory>

namespace host {

class Mixer;

// Sends a mixer to the sound card. Without one (a headless run asks for none, and a machine may
// list no output, or lose it) the sink is silent and moves the channels on by the time the clock
// advanced, so that positions, loops and ends behave as if the sound were heard, in virtual time
// too. It follows the clock without putting work on it: a sound playing unheard (the muted music
// loop) does not keep an idle app awake.
class AudioOutput {
public:
    AudioOutput(std::shared_ptr<Mixer> mixer, bool useDevice,
                motion::Juggler& clock = motion::Juggler::main());
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool silent() const;

private:
    struct Device;

    void openDevice();
    // A silent sink moves the channels on to the clock's time.
    void follow();

    std::shared_ptr<Mixer> mixer_;
    motion::Juggler& clock_;
    double followedUntil_;                  // on the clock, in ms
    signals::SubscriptionId advanced_ = 0;  // of the clock
    signals::SubscriptionId starting_ = 0;  // of the mixer's channels
    std::unique_ptr<Device> device_;        // null while silent from the start
    std::atomic<bool> deviceLost_{false};
};

}  // namespace host
