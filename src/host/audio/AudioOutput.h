#pragma once

#include "motion/Juggler.h"

#include <atomic>
#include <memory>

namespace motion {
class Timer;
}

namespace host {

class Mixer;

// Sends a mixer to the sound card. Without one (a headless run asks for none, and a machine may
// list no output, or lose it) the sink is silent and the clock moves the channels on, so that
// positions, loops and ends behave as if the sound were heard, in virtual time too.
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
    void follow(double now);
    // A sound plays: a silent sink follows the clock again, from now.
    void resume();

    std::shared_ptr<Mixer> mixer_;
    motion::Juggler& clock_;
    std::unique_ptr<motion::Timer> timer_;  // the silent sink's pace
    double followedUntil_;                  // on the clock, in ms
    signals::SubscriptionId started_ = 0;   // of the mixer's channels
    std::unique_ptr<Device> device_;        // null while silent from the start
    std::atomic<bool> deviceLost_{false};
};

}  // namespace host
