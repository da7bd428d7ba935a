// The app's sounds are made by tools/sound_generator.cpp and nobody listens to them, so they are
// measured here: what the manifest names is there and decodes, effects are short and start at
// once, levels are healthy, the music and the painting loops go round without a click, nothing
// is louder or sharper than the chimes of the menus, and the tools sound as one family.
#include "host/audio/Mixer.h"
#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <numbers>
#include <vector>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace host {
namespace {

namespace fs = std::filesystem;

const fs::path AssetsDir = fs::path(SMUDGE_SOURCE_DIR) / "assets";

// Every sound class of the manifest with its file.
std::map<std::string, fs::path> soundClasses() {
    QFile file(QString::fromStdString((AssetsDir / "sounds.json").string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    auto classes = QJsonDocument::fromJson(file.readAll()).object()["classes"].toObject();
    std::map<std::string, fs::path> files;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        auto entry = it.value().toObject();
        EXPECT_EQ(entry["kind"].toString(), "sound") << it.key().toStdString();
        files[it.key().toStdString()] = AssetsDir / entry["file"].toString().toStdString();
    }
    return files;
}

std::shared_ptr<const Sound> decode(const fs::path& path) {
    auto loaded = Sound::load(path.string());
    EXPECT_TRUE(loaded.ok()) << path << ": " << loaded.reason();
    return loaded.ok() ? loaded.value() : nullptr;
}

float peak(const Sound& sound, std::int64_t from, std::int64_t to) {
    float largest = 0;
    for (auto f = std::max<std::int64_t>(from, 0); f < std::min(to, sound.frames()); ++f) {
        largest = std::max(largest, std::abs(sound.sample(f, 0)));
    }
    return largest;
}

std::int64_t frames(const Sound& sound, double ms) {
    return static_cast<std::int64_t>(ms * sound.sampleRate() / 1000);
}

// The chimes of the menus, tools and dialogs: the loudest the app may get.
const char* const Chimes[] = {"SelectArtistSound", "PopupSound",  "Tool01Sound",    "Tool02Sound",
                              "Tool03Sound",       "Tool04Sound", "Tool05Sound",    "SubsetToolSound",
                              "DeleteSound",       "CameraSound", "SaveCanvasSound"};
// What painting and moving about sound like, heard far more often.
const char* const Answers[] = {"SplatterDropSmallSound",
                               "SplatterDropMediumSound",
                               "SplatterDropLargeSound",
                               "BloomPlantSound",
                               "StepBackSound",
                               "StepForwardSound",
                               "NewPictureSound",
                               "CameraSwitchSound",
                               "HomeSound",
                               "CloseSound",
                               "GalleryOpenSound",
                               "PictureTapSound",
                               "IntroEndSound"};

// The sounds that follow a finger, played over and over from their repeat point.
struct Loop {
    const char* name;
    double repeatFromMs;
};
const Loop Loops[] = {{"SplatterDripSound", 0}, {"PosterBrushSound", 0}, {"BloomGrowSound", 1000}};

std::vector<const char*> effects() {
    std::vector<const char*> all(std::begin(Chimes), std::end(Chimes));
    all.insert(all.end(), std::begin(Answers), std::end(Answers));
    return all;
}

// The level of the loudest twentieth of a second, as the ear hears a sound's loudness.
double loudness(const Sound& sound) {
    const auto window = frames(sound, 50);
    double loudest = 0;
    for (std::int64_t start = 0; start + window <= sound.frames(); start += window / 4) {
        double energy = 0;
        for (auto f = start; f < start + window; ++f) energy += sound.sample(f, 0) * sound.sample(f, 0);
        loudest = std::max(loudest, std::sqrt(energy / static_cast<double>(window)));
    }
    return loudest;
}

// The share of a sound's power above 6 kHz, from the spectra of its successive windows.
double shareOfHighs(const Sound& sound) {
    constexpr int N = 1024;
    double high = 0, total = 0;
    for (std::int64_t start = 0; start + N <= sound.frames(); start += N) {
        for (int k = 1; k < N / 2; ++k) {
            double re = 0, im = 0;
            for (int n = 0; n < N; ++n) {
                const double v =
                    sound.sample(start + n, 0) * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / N));
                re += v * std::cos(2 * std::numbers::pi * k * n / N);
                im -= v * std::sin(2 * std::numbers::pi * k * n / N);
            }
            total += re * re + im * im;
            if (k * static_cast<double>(sound.sampleRate()) / N > 6000) high += re * re + im * im;
        }
    }
    return total > 0 ? high / total : 0;
}

// Played through the mixer across the loop's seam, the step from its last sample to the one it
// repeats from is no larger than the sound's own steps in the tenth of a second around it.
void expectSeamless(const std::shared_ptr<const Sound>& sound, double repeatFromMs, const char* name) {
    Mixer mixer;
    mixer.play(sound, 0, 1, 1, repeatFromMs);
    auto out = mixer.render(sound->durationMs() + 100);
    const auto seam = static_cast<std::size_t>(sound->frames() * mixer.sampleRate() / sound->sampleRate());
    auto step = [&](std::size_t frame) { return std::abs(out[2 * frame] - out[2 * frame - 2]); };
    float largestBefore = 0;
    for (std::size_t f = seam - 4410; f < seam - 4; ++f) largestBefore = std::max(largestBefore, step(f));
    for (std::size_t f = seam + 5; f < seam + 4410; ++f) largestBefore = std::max(largestBefore, step(f));
    for (std::size_t f = seam - 4; f < seam + 4; ++f) EXPECT_LE(step(f), largestBefore) << name << " " << f;
}

TEST(SoundAssets, ManifestNamesEverySoundOfTheAppAndNothingElse) {
    auto classes = soundClasses();
    std::size_t expected = effects().size() + std::size(Loops) + 1;
    EXPECT_EQ(classes.size(), expected);
    ASSERT_TRUE(classes.contains("HomeMusic"));
    for (const char* name : effects()) ASSERT_TRUE(classes.contains(name)) << name;
    for (const auto& loop : Loops) ASSERT_TRUE(classes.contains(loop.name)) << loop.name;
    for (const auto& [name, path] : classes) {
        ASSERT_TRUE(fs::exists(path)) << name << ": " << path;
        // Small files: the app ships them all.
        EXPECT_LT(fs::file_size(path), name == "HomeMusic" ? 400'000u : 32'000u) << name;
    }
}

TEST(SoundAssets, EffectsAreShortStartAtOnceAndEndQuietly) {
    auto classes = soundClasses();
    for (const char* name : effects()) {
        auto sound = decode(classes[name]);
        ASSERT_NE(sound, nullptr);
        EXPECT_GT(sound->durationMs(), 100) << name;
        EXPECT_LT(sound->durationMs(), 600) << name;
        float loudest = peak(*sound, 0, sound->frames());
        EXPECT_GT(loudest, 0.4f) << name;
        EXPECT_LT(loudest, 0.95f) << name;
        // A tap and its sound must feel like one: loud within the first five milliseconds.
        EXPECT_GT(peak(*sound, 0, frames(*sound, 5)), 0.2f) << name;
        EXPECT_LT(peak(*sound, sound->frames() - frames(*sound, 5), sound->frames()), 0.02f) << name;
    }
}

TEST(SoundAssets, HomeMusicIsALoopOfHalfAMinuteWithoutASeam) {
    auto music = decode(soundClasses()["HomeMusic"]);
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->durationMs(), 20000);
    EXPECT_LE(music->durationMs(), 40000);
    float loudest = peak(*music, 0, music->frames());
    EXPECT_GT(loudest, 0.3f);
    EXPECT_LT(loudest, 0.95f);

    expectSeamless(music, 0, "HomeMusic");
    EXPECT_LT(std::abs(music->sample(0, 0) - music->sample(music->frames() - 1, 0)), 0.03f);
}

TEST(SoundAssets, PaintingLoopsAreQuietAndSeamless) {
    auto classes = soundClasses();
    for (const auto& loop : Loops) {
        auto sound = decode(classes[loop.name]);
        ASSERT_NE(sound, nullptr);
        // Long enough not to be heard repeating, short enough to ship.
        EXPECT_GE(sound->durationMs(), 1500) << loop.name;
        EXPECT_LE(sound->durationMs(), 5000) << loop.name;
        // Heard for as long as a finger moves: softer than any effect.
        const float loudest = peak(*sound, 0, sound->frames());
        EXPECT_GT(loudest, 0.15f) << loop.name;
        EXPECT_LT(loudest, 0.4f) << loop.name;
        expectSeamless(sound, loop.repeatFromMs, loop.name);
    }
}

TEST(SoundAssets, NothingIsLouderOrSharperThanTheChimes) {
    auto classes = soundClasses();
    double loudestChime = 0;
    for (const char* name : Chimes) loudestChime = std::max(loudestChime, loudness(*decode(classes[name])));
    std::vector<const char*> newer(std::begin(Answers), std::end(Answers));
    for (const auto& loop : Loops) newer.push_back(loop.name);
    for (const char* name : newer) {
        auto sound = decode(classes[name]);
        ASSERT_NE(sound, nullptr);
        EXPECT_LE(loudness(*sound), loudestChime) << name;
        EXPECT_LE(peak(*sound, 0, sound->frames()), 0.7f) << name;
        // Soft for small ears: next to nothing above 6 kHz.
        EXPECT_LT(shareOfHighs(*sound), 0.01) << name;
    }
}

TEST(SoundAssets, ToolsAreOneFamilyOnRisingNotes) {
    auto classes = soundClasses();
    const double notes[] = {523.25, 587.33, 659.26, 783.99, 880.0};  // C D E G A
    double length = 0;
    for (int i = 0; i < 5; ++i) {
        std::string name = "Tool0" + std::to_string(i + 1) + "Sound";
        auto sound = decode(classes[name]);
        ASSERT_NE(sound, nullptr);
        if (i == 0) length = sound->durationMs();
        EXPECT_DOUBLE_EQ(sound->durationMs(), length) << name;
        // The pitch by counting zero crossings over a tenth of a second, once the bright
        // partial of the strike has died away.
        int crossings = 0;
        for (std::int64_t f = frames(*sound, 30); f < frames(*sound, 130); ++f) {
            if ((sound->sample(f - 1, 0) < 0) != (sound->sample(f, 0) < 0)) ++crossings;
        }
        EXPECT_NEAR(crossings / 2.0 / 0.1, notes[i], notes[i] * 0.03) << name;
    }
}

}  // namespace
}  // namespace host
