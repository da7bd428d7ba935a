/*
 * Sums the playing channels into one stereo buffer and evens out the result. play() turns
 * milliseconds into frames of the sound and puts the new channel in playing_; render() pulls each
 * channel through mixInto(), drops those that report their end, and hands the sum to limit().
 * mutex_ guards the list, the rate and the limiter's gain between threads.
 */
#include "host/audio/Mixer.h"

#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// How fast the limiter gives the level back once the loud moment has passed.
constexpr double LimiterReleaseSeconds = 0.15;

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
                                          double volume, std::optional<double> repeatFromMs, double pitch) {
    double startFrame = 0;
    double repeatFrame = 0;
    if (sound) {
        startFrame = std::max(startMs, 0.0) * sound->sampleRate() / 1000.0;
        repeatFrame = std::max(repeatFromMs.value_or(startMs), 0.0) * sound->sampleRate() / 1000.0;
    }
    std::shared_ptr<SoundChannel> channel(
        new SoundChannel(std::move(sound), startFrame, repeatFrame, loops, volume, pitch));
    if (channel->playing()) {
        // Dispatched before the lock is taken: mutex_ is not recursive, so a handler that asked
        // this mixer for playingCount() would otherwise deadlock.
        channelStarting.dispatch();
        std::lock_guard lock(mutex_);
        playing_.push_back(channel);
    }
    return channel;
}

void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + frames * Channels, 0.0f);
    std::lock_guard lock(mutex_);
    // mixInto() takes the channel's own mutex while the mixer's is held; taking them in the
    // opposite order elsewhere could deadlock.
    std::erase_if(playing_, [&](const std::shared_ptr<SoundChannel>& channel) {
        return !channel->mixInto(out, frames, sampleRate_);
    });
    limit(out, frames);
}

void Mixer::limit(float* out, std::size_t frames) {
    const auto release = static_cast<float>(1.0 - std::exp(-1.0 / (LimiterReleaseSeconds * sampleRate_)));
    for (std::size_t f = 0; f < frames; ++f) {
        float& left = out[Channels * f];
        float& right = out[Channels * f + 1];
        const float peak = std::max(std::abs(left), std::abs(right));
        limiterGain_ += (1.0f - limiterGain_) * release;
        // The gain falls within the same frame: at gain 1 a peak of 1.8 gives 0.9 / 1.8 = 0.5.
        // Both sides share it, which keeps the stereo balance.
        if (peak * limiterGain_ > Ceiling) limiterGain_ = Ceiling / peak;
        left = std::clamp(left * limiterGain_, -Ceiling, Ceiling);
        right = std::clamp(right * limiterGain_, -Ceiling, Ceiling);
    }
}

std::vector<float> Mixer::render(double ms) {
    std::size_t frames = 0;
    {
        std::lock_guard lock(mutex_);
        // At 44100 Hz, 2.5 ms is 110.25 frames: 110 are rendered and 0.25 is carried, so the
        // fourth such call renders 111. The lock ends with this block because the other render()
        // takes it again.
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
