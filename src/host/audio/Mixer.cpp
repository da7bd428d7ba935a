/*
 * Keeps the playing channels in one list behind a mutex and sums them into interleaved stereo.
 * play() converts milliseconds to source frames and lists the new channel; render() moves each
 * listed channel forward and drops those that report an end. A render takes each channel's own
 * mutex while it holds the mixer's.
 */
#include "host/audio/Mixer.h"

#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Volume changes are spread over this long, so that muting or a fade step does not click.
constexpr double VolumeRampSeconds = 0.005;

}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(std::max(sampleRate, 1)) {}

int Mixer::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void Mixer::setSampleRate(int sampleRate) {
    std::lock_guard lock(mutex_);
    sampleRate_ = std::max(sampleRate, 1);
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const Sound> sound, double startMs, int loops,
                                          double volume, std::optional<double> repeatFromMs) {
    double startFrame = 0;
    double repeatFrame = 0;
    // Positions are counted in the sound's own frames, not the output's: 500 ms of a 22050 Hz
    // sound is frame 11025.
    if (sound) {
        startFrame = std::max(startMs, 0.0) * sound->sampleRate() / 1000.0;
        repeatFrame = std::max(repeatFromMs.value_or(startMs), 0.0) * sound->sampleRate() / 1000.0;
    }
    std::shared_ptr<SoundChannel> channel(
        new SoundChannel(std::move(sound), startFrame, repeatFrame, loops, volume));
    // A channel that has already ended is handed back but never listed, so no render visits it.
    if (channel->playing()) {
        std::lock_guard lock(mutex_);
        playing_.push_back(channel);
    }
    return channel;
}

void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + frames * Channels, 0.0f);
    std::lock_guard lock(mutex_);
    // The gain change allowed per output frame: at 44100 Hz a full swing takes about 220 frames,
    // so roughly 0.0045 each.
    const auto rampStep = static_cast<float>(1.0 / (VolumeRampSeconds * sampleRate_));
    std::erase_if(playing_, [&](const std::shared_ptr<SoundChannel>& channel) {
        // Worked out anew in each render, so a changed output rate applies from the next one. A
        // 22050 Hz sound in a 44100 Hz output advances 0.5 frames at a time.
        double step = static_cast<double>(channel->sound_->sampleRate()) / sampleRate_;
        return !channel->mixInto(out, frames, step, rampStep);
    });
    // Clamping waits until all channels are summed: two at 0.8 make 1.6, which goes out as 1.
    for (std::size_t i = 0; i < frames * Channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::vector<float> Mixer::render(double ms) {
    std::size_t frames = 0;
    {
        // The lock ends with this block because the other render() takes the same non-recursive
        // mutex. At 44100 Hz, 1 ms is 44.1 frames: 44 are rendered and 0.1 is carried over.
        std::lock_guard lock(mutex_);
        double exact = std::max(ms, 0.0) * sampleRate_ / 1000.0 + carriedFrames_;
        double whole = std::floor(exact);
        carriedFrames_ = exact - whole;
        frames = static_cast<std::size_t>(whole);
    }
    std::vector<float> out(frames * Channels);
    render(out.data(), frames);
    return out;
}

std::size_t Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return playing_.size();
}

}  // namespace host
