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
    // Volume changes are spread over this long, so that muting or a fade step does not click.
    static constexpr double VolumeRampSeconds = 0.005;

    // An idle channel: it never plays, stands at 0 and has volume 1.
    SoundChannel() = default;
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Milliseconds from the beginning of the sound; an ended channel stands at its end, a stopped
    // one where it was stopped.
    double position() const;
    double volume() const;
    // Takes effect within a few milliseconds, ramped so that a sudden change does not click.
    void setVolume(double volume);
    // Ends the playback at once for its owner; what is heard fades out over `fadeSeconds`, so that
    // a sound cut in the middle does not click.
    void stop(double fadeSeconds = VolumeRampSeconds);
    bool playing() const;

private:
    friend class Mixer;
    // `pitch` scales the speed (and the pitch) at which the sound is played.
    SoundChannel(std::shared_ptr<const Sound> sound, double startFrame, double repeatFrame, int loops,
                 double volume, double pitch);

    // Adds the next `frames` output frames of this playback to interleaved stereo `out`, at
    // `outputRate` frames a second. False once the playback has ended or has faded out.
    bool mixInto(float* out, std::size_t frames, int outputRate);

    mutable std::mutex mutex_;
    std::shared_ptr<const Sound> sound_;
    double repeatFrame_ = 0;
    double frame_ = 0;  // fractional: the output rate may differ from the sound's
    double pitch_ = 1;
    int loopsLeft_ = 0;
    double volume_ = 1;
    float gain_ = 1;  // the volume applied to the last frame rendered, moving towards volume_
    bool playing_ = false;
    bool stopping_ = false;  // stopped, still fading out
    double stopFrame_ = 0;   // where it was stopped
    double stopFadeSeconds_ = VolumeRampSeconds;
};

}  // namespace host
