// The app's sounds are made by tools/sound_generator.cpp and nobody listens to them, so they are
// measured here: what the manifest names is there and decodes, effects are short and start at
// once, levels are healthy, the music loops without a click and the tools sound as one family.
#include "host/audio/Mixer.h"
#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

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
    std::string error;
    auto sound = Sound::load(path.string(), error);
    EXPECT_NE(sound, nullptr) << path << ": " << error;
    return sound;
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

const char* const Effects[] = {"SelectArtistSound", "PopupSound",  "Tool01Sound",    "Tool02Sound",
                               "Tool03Sound",       "Tool04Sound", "Tool05Sound",    "SubsetToolSound",
                               "DeleteSound",       "CameraSound", "SaveCanvasSound"};

TEST(SoundAssets, ManifestNamesEverySoundOfTheAppAndNothingElse) {
    auto classes = soundClasses();
    std::size_t expected = std::size(Effects) + 1;
    EXPECT_EQ(classes.size(), expected);
    ASSERT_TRUE(classes.contains("HomeMusic"));
    for (const char* name : Effects) ASSERT_TRUE(classes.contains(name)) << name;
    for (const auto& [name, path] : classes) {
        ASSERT_TRUE(fs::exists(path)) << name << ": " << path;
        // Small files: the app ships them all.
        EXPECT_LT(fs::file_size(path), name == "HomeMusic" ? 400'000u : 32'000u) << name;
    }
}

TEST(SoundAssets, EffectsAreShortStartAtOnceAndEndQuietly) {
    auto classes = soundClasses();
    for (const char* name : Effects) {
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

    // Played through the mixer across its loop point, the step from the last sample to the
    // first is no larger than the music's own steps just before it.
    Mixer mixer;
    mixer.play(music, 0, 1, 1);
    auto out = mixer.render(music->durationMs() + 100);
    const auto seam = static_cast<std::size_t>(music->frames() * mixer.sampleRate() / music->sampleRate());
    auto step = [&](std::size_t frame) { return std::abs(out[2 * frame] - out[2 * frame - 2]); };
    float largestBefore = 0;
    for (std::size_t f = seam - 4410; f < seam - 4; ++f) largestBefore = std::max(largestBefore, step(f));
    for (std::size_t f = seam - 4; f < seam + 4; ++f) EXPECT_LE(step(f), largestBefore) << f;
    EXPECT_LT(std::abs(music->sample(0, 0) - music->sample(music->frames() - 1, 0)), 0.03f);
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
