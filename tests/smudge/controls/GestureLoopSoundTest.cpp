#include "smudge/controls/GestureLoopSound.h"

#include "host/audio/Mixer.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "smudge/controls/ActionSounds.h"

#include <gtest/gtest.h>

namespace smudge {
namespace {

constexpr double FullSpeed = 40;
constexpr double Volume = 0.8;

class GestureLoopSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        motion::Juggler::main().reset();
        sounds().stopAllSounds(false);
        sounds().removeAllSounds();
        if (!sounds().on()) sounds().setOn(true);
    }

    static kestrel::SoundManager& sounds() { return kestrel::SoundManager::Instance(); }
    // Frames of the app go by, and the sound with them.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            motion::Juggler::main().advance(25);
            sounds().mixer()->render(25.0);
        }
    }
    static double volume() { return sounds().getSoundVolume(ActionSounds::Drip); }
    static bool playing() { return !sounds().isSoundPaused(ActionSounds::Drip); }
};

TEST_F(GestureLoopSoundTest, FollowsTheFingersSpeedFadesWhenItRestsAndEndsWithTheStroke) {
    GestureLoopSound sound(ActionSounds::Drip, FullSpeed, Volume);
    sound.begin();
    EXPECT_TRUE(playing());
    EXPECT_EQ(volume(), 0);  // nothing is heard until the finger moves

    struct Move {
        double distance;
        double volume;
    };
    for (const auto& move :
         {Move{FullSpeed, Volume}, Move{FullSpeed / 2, Volume / 2}, Move{FullSpeed * 3, Volume}}) {
        sound.moved(move.distance);
        frames(1);
        sound.moved(move.distance);
        frames(2);
        EXPECT_NEAR(volume(), move.volume, 0.01) << move.distance;
    }
    // A finger held still: the sound fades away but keeps going, ready for the next move.
    frames(14);
    EXPECT_EQ(volume(), 0);
    EXPECT_TRUE(playing());
    for (int i = 0; i < 4; ++i) {
        sound.moved(FullSpeed);
        frames(1);
    }
    EXPECT_NEAR(volume(), Volume, 0.01);

    sound.end();
    EXPECT_FALSE(playing());
    frames(8);
    EXPECT_EQ(sounds().mixer()->playingCount(), 0u);
    // The next stroke starts the sound from its beginning, silent again.
    sound.begin();
    EXPECT_NEAR(sounds().getSoundPosition(ActionSounds::Drip), 0, 0.05);
    EXPECT_EQ(volume(), 0);
}

TEST_F(GestureLoopSoundTest, GoingAwayEndsTheSound) {
    {
        GestureLoopSound sound(ActionSounds::Drip, FullSpeed, Volume);
        sound.begin();
        sound.moved(FullSpeed);
        frames(2);
    }
    EXPECT_FALSE(playing());
    // The rest-fade it had armed does not outlive it.
    frames(20);
}

}  // namespace
}  // namespace smudge
