#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace host {

class Mixer;
class Sound;

// One playback of a sound: it starts at a position, plays to the end of the sound, goes back to
// its repeat position `loops` more times and then ends by itself. The owner may read where it
// stands, change its volume while it plays, or stop it. Safe to use from the UI thread while the
// output renders it on another one.
class SoundChannel {
public:
    // An idle channel: it never plays, stands at 0 and has volume 1.
    SoundChannel() = default;
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Milliseconds from the beginning of the sound; an ended channel stands at its end.
    double position() const;
    double volume() const;
    // Takes effect within a few milliseconds, ramped so that a sudden change does not click.
    void setVolume(double volume);
    void stop();
    bool playing() const;

private:
    friend class Mixer;
    SoundChannel(std::shared_ptr<const Sound> sound, double startFrame, double repeatFrame, int loops,
                 double volume);

    // Adds the next `frames` output frames of this playback to interleaved stereo `out`, with
    // `step` source frames per output frame. False once the playback has ended or was stopped.
    bool mixInto(float* out, std::size_t frames, double step, float rampStep);

    mutable std::mutex mutex_;
    std::shared_ptr<const Sound> sound_;
    double repeatFrame_ = 0;
    double frame_ = 0;  // fractional: the output rate may differ from the sound's
    int loopsLeft_ = 0;
    double volume_ = 1;
    float gain_ = 1;  // the volume applied to the last frame rendered, moving towards volume_
    bool playing_ = false;
};

}  // namespace host
