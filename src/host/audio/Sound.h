#pragma once

#include "host/Outcome.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// A sound decoded once into PCM and then shared, unchanged, by every playback of it.
class Sound {
public:
    // Decodes a WAV or Ogg Vorbis file, or says why it cannot.
    static Outcome<std::shared_ptr<const Sound>> load(const std::string& path);
    // A sound made by the caller; `samples` interleaves `channels` values per frame.
    static std::shared_ptr<const Sound> fromSamples(std::vector<float> samples, int channels, int sampleRate);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return frames_; }
    double durationMs() const;
    // The value of one channel in one frame, from -1 to 1; mono sounds answer every channel.
    float sample(std::int64_t frame, int channel) const;

private:
    Sound(std::vector<float> samples, int channels, int sampleRate);

    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    std::int64_t frames_;
};

}  // namespace host
