#pragma once

#include "signals/Signal.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace host {

class Sound;
class SoundChannel;

// Mixes every playing channel into one interleaved stereo stream of floats. An output pulls it
// (AudioOutput), or a test renders it offline; either way channels advance only as the stream is
// rendered. Plays and renders may come from different threads. The sum goes through a limiter, so
// however many sounds play at once the stream stays below full scale instead of clipping.
class Mixer {
public:
    static constexpr int Channels = 2;
    static constexpr int DefaultSampleRate = 44100;
    // The loudest the mixed stream gets: what is louder is turned down, never cut off.
    static constexpr float Ceiling = 0.9f;

    explicit Mixer(int sampleRate = DefaultSampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const;
    // The output decides the rate; sounds of any rate are resampled as they play.
    void setSampleRate(int sampleRate);

    // Starts a playback of `sound` at `startMs` that repeats `loops` more times, each repetition
    // from `repeatFromMs` (from the start when not given). A null sound, or a start at or past its
    // end, gives a channel that has already ended. `pitch` above 1 plays it faster and higher.
    std::shared_ptr<SoundChannel> play(std::shared_ptr<const Sound> sound, double startMs, int loops,
                                       double volume, std::optional<double> repeatFromMs = std::nullopt,
                                       double pitch = 1);

    // Writes the next `frames` frames into `out` (2 floats a frame), from -1 to 1.
    void render(float* out, std::size_t frames);
    // Renders the next `ms` milliseconds; the rounding is carried, so that many short renders add
    // up to the same stream as one long one.
    std::vector<float> render(double ms);

    std::size_t playingCount() const;
    // A channel is about to play: dispatched by play(), on the thread that called it, before the
    // channel joins the mix.
    signals::Signal<> channelStarting;

private:
    // Turns the sum down where it would pass the ceiling; called with the lock held.
    void limit(float* out, std::size_t frames);

    mutable std::mutex mutex_;
    int sampleRate_;
    double carriedFrames_ = 0;
    float limiterGain_ = 1;  // drops at once where the sum would pass the ceiling, comes back slowly
    std::vector<std::shared_ptr<SoundChannel>> playing_;
};

}  // namespace host
