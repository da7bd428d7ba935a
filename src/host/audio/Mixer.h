#pragma once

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
// rendered. Plays and renders may come from different threads.
class Mixer {
public:
    static constexpr int Channels = 2;
    static constexpr int DefaultSampleRate = 44100;

    explicit Mixer(int sampleRate = DefaultSampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const;
    // The output decides the rate; sounds of any rate are resampled as they play.
    void setSampleRate(int sampleRate);

    // Starts a playback of `sound` at `startMs` that repeats `loops` more times, each repetition
    // from `repeatFromMs` (from the start when not given). A null sound, or a start at or past its
    // end, gives a channel that has already ended.
    std::shared_ptr<SoundChannel> play(std::shared_ptr<const Sound> sound, double startMs, int loops,
                                       double volume, std::optional<double> repeatFromMs = std::nullopt);

    // Writes the next `frames` frames into `out` (2 floats a frame), from -1 to 1.
    void render(float* out, std::size_t frames);
    // Renders the next `ms` milliseconds; the rounding is carried, so that many short renders add
    // up to the same stream as one long one.
    std::vector<float> render(double ms);

    std::size_t playingCount() const;

private:
    mutable std::mutex mutex_;
    int sampleRate_;
    double carriedFrames_ = 0;
    std::vector<std::shared_ptr<SoundChannel>> playing_;
};

}  // namespace host
