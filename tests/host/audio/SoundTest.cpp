/*
 * Writes small sound files with libsndfile into a temporary directory and reads them back through
 * Sound::load, so the decoder is measured against a tone whose rate, length and level are known.
 * The same directory holds the broken files that must give a reason instead of a sound. The last
 * test needs no files and builds its sound from samples in memory.
 */
#include "host/audio/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <sndfile.h>

namespace host {
namespace {

namespace fs = std::filesystem;

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory,
        // which TearDown deletes whole.
        dir_ = fs::temp_directory_path() / ("smudge-sound-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Half a second of a 440 Hz tone at 0.5, in stereo with the right channel negated.
    std::string write(const std::string& name, int format) {
        auto path = (dir_ / name).string();
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 2;
        info.format = format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        // Samples are interleaved, left then right: 11025 frames at 22050 Hz make the half second,
        // in 22050 floats.
        std::vector<float> frames(2 * 11025);
        for (std::size_t i = 0; i < 11025; ++i) {
            frames[2 * i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 440 * i / 22050));
            // The opposite sign makes swapped or mixed channels show when both are compared at
            // frame 100.
            frames[2 * i + 1] = -frames[2 * i];
        }
        sf_writef_float(file, frames.data(), 11025);
        sf_close(file);
        return path;
    }

    fs::path dir_;
};

TEST_F(SoundFiles, DecodesWavAndOggVorbis) {
    struct Case {
        const char* name;
        int format;
    };
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    };
    for (const auto& c : cases) {
        auto loaded = Sound::load(write(c.name, c.format));
        ASSERT_TRUE(loaded.ok()) << c.name << ": " << loaded.reason();
        const auto& sound = loaded.value();
        EXPECT_EQ(sound->sampleRate(), 22050) << c.name;
        EXPECT_EQ(sound->channels(), 2) << c.name;
        EXPECT_NEAR(sound->durationMs(), 500, 1) << c.name;
        float peak = 0;
        for (std::int64_t f = 0; f < sound->frames(); ++f)
            peak = std::max(peak, std::abs(sound->sample(f, 0)));
        EXPECT_NEAR(peak, 0.5f, 0.02f) << c.name;
        EXPECT_NEAR(sound->sample(100, 1), -sound->sample(100, 0), 0.02f) << c.name;
    }
}

TEST_F(SoundFiles, UnreadableFilesGiveNoSoundAndAReason) {
    auto garbage = (dir_ / "garbage.ogg").string();
    std::ofstream(garbage) << "OggS but not really a sound file at all";
    auto truncated = (dir_ / "empty.wav").string();
    // Braces make this a temporary that leaves an empty file; with parentheses it would declare a
    // variable called truncated.
    std::ofstream{truncated};
    for (const auto& path : {garbage, truncated, (dir_ / "missing.wav").string()}) {
        auto loaded = Sound::load(path);
        ASSERT_FALSE(loaded.ok()) << path;
        EXPECT_FALSE(loaded.reason().empty()) << path;
    }
}

TEST(Sound, MonoSoundAnswersEveryChannel) {
    auto sound = Sound::fromSamples({0.1f, 0.2f, 0.3f}, 1, 1000);
    EXPECT_EQ(sound->frames(), 3);
    EXPECT_DOUBLE_EQ(sound->durationMs(), 3);
    // Channel 1 does not exist here, so the single channel's last sample answers for it.
    EXPECT_FLOAT_EQ(sound->sample(2, 1), 0.3f);
}

}  // namespace
}  // namespace host
