/*
 * Decodes an audio file into interleaved floats held in memory, or wraps samples the caller
 * already has. Both ways end in the private constructor and hand out a pointer to const, so
 * playbacks can read one Sound from several threads without a lock.
 */
#include "host/audio/Sound.h"

#include <algorithm>

#include <sndfile.h>

namespace host {

// The clamps keep later divisions by the channel count and rate from dividing by zero. Values that
// do not fill a frame are not counted: 5 samples in 2 channels make 2 frames.
Sound::Sound(std::vector<float> samples, int channels, int sampleRate)
    : samples_(std::move(samples)),
      channels_(std::max(channels, 1)),
      sampleRate_(std::max(sampleRate, 1)),
      frames_(static_cast<std::int64_t>(samples_.size()) / channels_) {}

Outcome<std::shared_ptr<const Sound>> Sound::load(const std::string& path) {
    using Loaded = Outcome<std::shared_ptr<const Sound>>;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return Loaded::refused(sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        return Loaded::refused("no audio in the file");
    }
    // The frame count in the header is only a hint for some formats: read until the decoder stops.
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0) * info.channels));
    std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, chunk.data(), 4096);
        if (got <= 0) break;
        // The decoder counts in frames, the vector in single values, hence the multiplication.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    // The status must be read before sf_close(), which frees the handle.
    const int status = sf_error(file);
    sf_close(file);
    if (status != SF_ERR_NO_ERROR) return Loaded::refused(sf_error_number(status));
    return std::shared_ptr<const Sound>(new Sound(std::move(samples), info.channels, info.samplerate));
}

std::shared_ptr<const Sound> Sound::fromSamples(std::vector<float> samples, int channels, int sampleRate) {
    return std::shared_ptr<const Sound>(new Sound(std::move(samples), channels, sampleRate));
}

double Sound::durationMs() const { return static_cast<double>(frames_) * 1000.0 / sampleRate_; }

// The caller keeps `frame` from 0 to frames() - 1; it is not checked here.
float Sound::sample(std::int64_t frame, int channel) const {
    int c = std::min(channel, channels_ - 1);
    return samples_[static_cast<std::size_t>(frame * channels_ + c)];
}

}  // namespace host
