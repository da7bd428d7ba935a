// The app's sounds mixed as a painting child hears them: a hail of drops over the drip line, the
// poster brush and the music stays below full scale, and the continuous sounds begin and end
// without a click.
#include "smudge/controls/ActionSounds.h"

#include "host/audio/Mixer.h"
#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace smudge {
namespace {

class ActionSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        motion::Juggler::main().reset();
        sounds().stopAllSounds(false);
        sounds().removeAllSounds();
        if (!sounds().on()) sounds().setOn(true);
        drain();
        ActionSounds::registerAll();
        sounds().addLibrarySound("HomeMusic", Music, kestrel::SoundManager::MusicGroup);
    }
    void TearDown() override {
        sounds().stopAllSounds(false);
        drain();
    }

    static kestrel::SoundManager& sounds() { return kestrel::SoundManager::Instance(); }
    // Playbacks that no record holds any more play out to their ends.
    static void drain() {
        for (int i = 0; i < 400 && sounds().mixer()->playingCount() > 0; ++i) sounds().mixer()->render(100.0);
    }

    static float largestStep(const std::vector<float>& out) {
        float largest = 0;
        for (std::size_t i = 2; i < out.size(); i += 2)
            largest = std::max(largest, std::abs(out[i] - out[i - 2]));
        return largest;
    }

    static constexpr const char* Music = "homeMusic";
};

TEST_F(ActionSoundsTest, SixteenDropsOverTheLoopsAndTheMusicStayBelowFullScale) {
    auto& mixer = *sounds().mixer();
    sounds().playSound(Music, 1, 0, 100000);
    ActionSounds::loop(ActionSounds::Drip, 1);
    ActionSounds::loop(ActionSounds::PosterBrush, 1);
    std::vector<float> mix;
    const char* const sizes[] = {ActionSounds::DropSmall, ActionSounds::DropMedium, ActionSounds::DropLarge};
    for (int i = 0; i < 16; ++i) {
        ActionSounds::play(sizes[i % 3], 1, 0.9 + 0.02 * i);
        auto out = mixer.render(20.0);
        mix.insert(mix.end(), out.begin(), out.end());
    }
    // Three loops and the few drops the cap lets through, with the one it last made way still
    // fading out.
    EXPECT_LE(mixer.playingCount(), 3u + ActionSounds::DropVoices + 1);
    auto tail = mixer.render(500.0);
    mix.insert(mix.end(), tail.begin(), tail.end());
    float loudest = 0;
    for (float v : mix) loudest = std::max(loudest, std::abs(v));
    EXPECT_LE(loudest, host::Mixer::Ceiling);
    EXPECT_GT(loudest, 0.5f);  // heard, not turned down to nothing
}

TEST_F(ActionSoundsTest, ContinuousSoundsBeginAndEndWithoutAClick) {
    struct Case {
        const char* key;
        double repeatFromMs;
        bool music;
    };
    const Case cases[] = {
        {ActionSounds::Drip, 0, false},
        {ActionSounds::PosterBrush, 0, false},
        {ActionSounds::Grow, 1000, false},
        {Music, 0, true},
    };
    auto& mixer = *sounds().mixer();
    for (const auto& c : cases) {
        // The sound's own steps, over a whole pass and its seam.
        const auto sound = sounds().getSoundObject(c.key);
        auto steady = mixer.play(sound, 0, 2, 1, c.repeatFromMs);
        mixer.render(10.0);
        const float own = largestStep(mixer.render(sound->durationMs() * 1.5));
        steady->stop();
        drain();

        if (c.music)
            sounds().playSound(c.key, 1, 0, 100000);
        else
            ActionSounds::loop(c.key, 1, c.repeatFromMs);
        auto start = mixer.render(20.0);
        mixer.render(300.0);
        if (c.music)
            sounds().stopSound(c.key);
        else
            sounds().finishSound(c.key);
        auto stop = mixer.render(300.0);
        EXPECT_FLOAT_EQ(start.front(), 0.0f) << c.key;
        EXPECT_LE(largestStep(start), own) << c.key;
        EXPECT_LE(largestStep(stop), own) << c.key;
        EXPECT_FLOAT_EQ(stop.back(), 0.0f) << c.key;
        drain();
    }
}

}  // namespace
}  // namespace smudge
