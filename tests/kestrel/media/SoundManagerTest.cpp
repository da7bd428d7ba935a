/*
 * Drives the process-wide SoundManager against a mixer rendered by hand and judges playback mostly
 * by the level of the mixed output. Tests register flat sounds, play them through the manager and
 * call run(), which moves the shared main juggler (fades) and the mixer (sound) forward in the
 * same 25 ms steps. Since the samples are constant, playbacks that overlap simply add up: two at
 * 0.2 read 0.4. The manager and the juggler outlive a test, so the fixture has to clear both
 * before the next one starts.
 */
#include "host/audio/Mixer.h"
#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"
#include "kestrel/media/ISoundLibrary.h"
#include "kestrel/media/AssetSoundLibrary.h"
#include "assets/Library.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace kestrel {
namespace {

constexpr int Rate = host::Mixer::DefaultSampleRate;
constexpr double FrameMs = 25;  // the app runs at 40 frames a second

// A flat sound: the mix level tells how many playbacks are heard and at what volume.
std::shared_ptr<const host::Sound> flat(float level, double ms) {
    // One channel, so the vector's length is also the length in sample frames; the cast drops a
    // fraction of a sample.
    return host::Sound::fromSamples(std::vector<float>(static_cast<std::size_t>(ms * Rate / 1000), level), 1,
                                    Rate);
}

// Holds a reference to the one shared manager, so whatever a test leaves registered, playing or
// switched off is still there when the next SetUp runs.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops fades left over from an earlier test and puts the clock back to 0, which the start
        // log test needs for its time stamps.
        juggler().reset();
        // Some tests swap in a fake library or none at all, so the one with the real sound files
        // is put back here.
        manager.setLibrary(std::make_shared<AssetSoundLibrary>(std::make_shared<assets::Library>()));
        // Stopping has to come before removing: a removed record's playback goes on sounding, and
        // its key no longer reaches it. The false stops every record, not just those playing, and
        // leaves none marked for playAllSounds(true).
        manager.stopAllSounds(false);
        manager.removeAllSounds();
        if (!manager.on()) manager.setOn(true);
        manager.addGroup(SoundManager::DefaultGroup, {});
        manager.addGroup(SoundManager::MusicGroup, {});
        // Earlier playbacks that no record holds any more play out to their ends.
        for (int i = 0; i < 100 && manager.mixer()->playingCount() > 0; ++i) manager.mixer()->render(100.0);
    }

    static motion::Juggler& juggler() { return motion::Juggler::main(); }

    // Lets time pass frame by frame, for the fades and for the sound alike; the level heard at the end.
    float run(double ms) {
        // Steps are whole frames, so a time that is no multiple of 25 is rounded up: run(60)
        // advances 75 ms.
        float level = 0;
        for (double done = 0; done < ms; done += FrameMs) {
            // The juggler goes first, so the volume a fade sets for this frame is already in the
            // block rendered next.
            juggler().advance(FrameMs);
            auto out = manager.mixer()->render(FrameMs);
            // Only a value at the very end of the last block counts, so a sound that ends during
            // the run reads as 0.
            level = out[out.size() - 2];
        }
        return level;
    }

    // At 300 ms an effect ends on its own within a few runs; tests that need a longer one register
    // their own sound.
    void addEffect(const std::string& key = "delete") { manager.addSound(flat(0.2f, 300), key); }
    void addMusic() { manager.addSound(flat(0.1f, 1000), "homeMusic", SoundManager::MusicGroup); }
    // Full volume from position 0, with so many repeats that the 1000 ms sound outlasts every
    // test.
    void playMusic() { manager.playSound("homeMusic", 1, 0, 100000); }

    SoundManager& manager = SoundManager::Instance();
};

// A key belongs to whoever registers it first; later attempts by either route return false and
// leave the sound, and the number of records, as they were.
TEST_F(SoundManagerTest, FirstRegistrationOfAKeyWins) {
    auto first = flat(0.2f, 300);
    EXPECT_TRUE(manager.addSound(first, "delete"));
    EXPECT_FALSE(manager.addSound(flat(0.5f, 100), "delete", SoundManager::MusicGroup));
    EXPECT_FALSE(manager.addLibrarySound("DeleteSound", "delete"));
    EXPECT_EQ(manager.getSoundObject("delete"), first);
    ASSERT_EQ(manager.sounds().size(), 1u);
    // A new record counts as paused although it never played. This is why its first play resumes
    // from the stored position, 0.
    EXPECT_TRUE(manager.isSoundPaused("delete"));

    // Adding to a group that does not exist creates it, switched on.
    manager.AddSoundToGroup("delete", "extra");
    manager.AddSoundToGroup("delete", "extra");
    EXPECT_TRUE(manager.isGroupOn("extra"));
    // The toggle returns the new state, so false means the group is now off.
    EXPECT_FALSE(manager.toggleSoundGroup("extra"));
    EXPECT_FALSE(manager.isGroupOn("extra"));
    manager.playSound("delete");
    EXPECT_EQ(run(50), 0.0f);  // the key is listed by "extra" (once), which is off
    manager.toggleSoundGroup("extra");
    // The playback ran on in silence, so it is now 100 ms into its 300 ms and is heard at once.
    EXPECT_FLOAT_EQ(run(50), 0.2f);
}

// Uses the real asset library, so it depends on the sound files in the source tree and on their
// lengths.
TEST_F(SoundManagerTest, LibrarySoundsComeFromTheAppsSoundFiles) {
    EXPECT_TRUE(manager.addLibrarySound("Tool01Sound", "tool1"));
    EXPECT_TRUE(manager.addLibrarySound("HomeMusic", "homeMusic", SoundManager::MusicGroup));
    EXPECT_NEAR(manager.getSoundDuration("tool1"), 300, 1);
    EXPECT_NEAR(manager.getSoundDuration("homeMusic"), 30000, 1);
    // The same class under another key shares the decoded sound.
    manager.addLibrarySound("Tool01Sound", "gateDigit");
    EXPECT_EQ(manager.getSoundObject("gateDigit"), manager.getSoundObject("tool1"));
    // With the music group off the library music must be silent, which shows that the third
    // argument really put the key in that group.
    manager.toggleSoundGroup(SoundManager::MusicGroup);
    playMusic();
    EXPECT_EQ(run(100), 0.0f);
    manager.toggleSoundGroup(SoundManager::MusicGroup);
}

// A sound that fails to load must not break its callers: the key is registered all the same,
// playing it succeeds, and it has length 0. The failure shows only in the log.
TEST_F(SoundManagerTest, SoundsThatCannotBeLoadedAreRegisteredAsSilence) {
    struct FakeLibrary : ISoundLibrary {
        std::string soundFile(const std::string& soundClass) const override {
            // This file exists but holds JSON, so the lookup succeeds and the failure comes from
            // decoding. It gives a different message from a class that is not found.
            return soundClass == "BrokenSound" ? SMUDGE_SOURCE_DIR "/assets/sounds.json" : "";
        }
    };
    manager.setLibrary(std::make_shared<FakeLibrary>());
    struct Case {
        const char* key;
        std::function<bool()> add;
        const char* log;
    };
    // One row for each way of failing: unknown class, undecodable file, an address that is not on
    // the device, and a device path without a file.
    const Case cases[] = {
        {"unknown", [&] { return manager.addLibrarySound("NoSuchSound", "unknown"); },
         "[SoundManager][Error] No existe la clase de sonido: NoSuchSound"},
        {"broken", [&] { return manager.addLibrarySound("BrokenSound", "broken"); },
         "[SoundManager][Error] No se ha podido cargar el sonido: BrokenSound"},
        {"remote", [&] { return manager.addExternalSound("http://example.invalid/a.ogg", "remote"); },
         "[SoundManager][Error] Solo se pueden cargar sonidos del dispositivo: http://example.invalid/a.ogg"},
        {"missing", [&] { return manager.addExternalSound("file:///nonexistent/a.ogg", "missing"); },
         "[SoundManager][Error] No se ha podido cargar el sonido: file:///nonexistent/a.ogg"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        // Only the registration runs inside the capture, so the message must come from there and
        // not from the later play.
        EXPECT_TRUE(c.add()) << c.key;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.log), std::string::npos) << c.key;
        EXPECT_TRUE(manager.playSound(c.key)) << c.key;
        EXPECT_EQ(manager.getSoundDuration(c.key), 0) << c.key;
    }
    EXPECT_EQ(run(50), 0.0f);
    manager.setLibrary(nullptr);
    EXPECT_TRUE(manager.addLibrarySound("Tool01Sound", "noLibrary"));
    EXPECT_TRUE(manager.addExternalSound("file://" SMUDGE_SOURCE_DIR "/assets/sounds/tool02.ogg", "local"));
    EXPECT_NEAR(manager.getSoundDuration("local"), 300, 1);
}

// Compares the whole captured text, so any further log line on this path would fail the test. The
// failed play must not create a record either.
TEST_F(SoundManagerTest, PlayingAKeyThatIsNotRegisteredOnlyLogs) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.playSound("info"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[SoundManager][Error] Se ha intentado reproducir sonido que no existe: info\n");
    EXPECT_TRUE(manager.sounds().empty());
}

// Unknown keys are accepted everywhere: actions do nothing, and queries give 0, null or false.
TEST_F(SoundManagerTest, KeysThatAreNotRegisteredAnswerNothing) {
    for (auto act : std::vector<std::function<void()>>{
             [&] { manager.stopSound("x"); }, [&] { manager.pauseSound("x"); },
             [&] { manager.fadeSound("x"); }, [&] { manager.setSoundVolume("x", 0.5, true); }}) {
        act();
    }
    EXPECT_EQ(manager.getSoundVolume("x"), 0);
    EXPECT_EQ(manager.getSoundPosition("x"), 0);
    EXPECT_EQ(manager.getSoundDuration("x"), 0);
    EXPECT_EQ(manager.getSoundObject("x"), nullptr);
    EXPECT_FALSE(manager.isSoundPaused("x"));
    EXPECT_FALSE(manager.isSoundPausedByAll("x"));
    EXPECT_FALSE(manager.isGroupOn("x"));
    // Unlike AddSoundToGroup, toggling an unknown group does not create it. A new group would be
    // on, and the next check would fail.
    EXPECT_FALSE(manager.toggleSoundGroup("x"));
    EXPECT_FALSE(manager.isGroupOn("x"));
    EXPECT_EQ(manager.toString(), "kestrel::SoundManager");
}

// A paused record resumes from its stored position and ignores the start time; one that is not
// paused begins at the start time. A fresh record is paused at 0, so the first 200 has no effect.
TEST_F(SoundManagerTest, FirstPlayStartsFromTheStoredPositionLaterOnesFromTheStartTime) {
    addEffect();
    manager.playSound("delete", 1, 200);
    EXPECT_NEAR(manager.getSoundPosition("delete"), 0, 0.05);
    // 400 ms outlasts the 300 ms sound. It ends by itself, which does not make the record paused,
    // so the next play uses the start time.
    run(400);
    manager.playSound("delete", 1, 200);
    EXPECT_NEAR(manager.getSoundPosition("delete"), 200, 0.05);
    EXPECT_FALSE(manager.isSoundPaused("delete"));
}

// Each play of a running sound adds a playback, but the record follows only the newest, so
// position and stop refer to that one.
TEST_F(SoundManagerTest, QuickPlaysOverlapAndStopActsOnTheNewest) {
    addEffect();
    manager.playSound("delete");
    EXPECT_FLOAT_EQ(run(50), 0.2f);
    manager.playSound("delete");
    EXPECT_FLOAT_EQ(run(50), 0.4f);
    manager.stopSound("delete");
    // 50 is the age of the second playback; the first already stands at 100.
    EXPECT_NEAR(manager.getSoundPosition("delete"), 50, 0.05);
    EXPECT_FLOAT_EQ(run(50), 0.2f);  // the first plays on to its end
    // The first playback would now be at 50 + 50 + 50 + 200 = 350 ms, past its end at 300.
    EXPECT_EQ(run(200), 0.0f);
}

TEST_F(SoundManagerTest, NoRestartLeavesAPlayingSoundAlone) {
    addEffect();
    manager.playSound("delete");
    run(100);
    // The last argument asks for no restart. The new volume is ignored as well: the level stays
    // 0.2 instead of falling to 0.1, and the position runs on to 100 + 50.
    manager.playSound("delete", 0.5, 0, 0, true);
    EXPECT_FLOAT_EQ(run(50), 0.2f);
    EXPECT_NEAR(manager.getSoundPosition("delete"), 150, 0.05);
}

TEST_F(SoundManagerTest, StopOrPauseThenPlayResumesWhereItStood) {
    for (bool pause : {false, true}) {
        // Each pass needs a clean manager, otherwise the record of the first pass would keep its
        // key and position.
        SetUp();
        addMusic();
        playMusic();
        run(300);
        pause ? manager.pauseSound("homeMusic") : manager.stopSound("homeMusic");
        EXPECT_TRUE(manager.isSoundPaused("homeMusic"));
        EXPECT_EQ(run(100), 0.0f);
        EXPECT_NEAR(manager.getSoundPosition("homeMusic"), 300, 0.05);
        // The start time 0 does not move the resumed playback, but it is where the repeats begin.
        manager.playSound("homeMusic", 1, 0, 100000);
        EXPECT_FLOAT_EQ(run(100), 0.1f);
        EXPECT_NEAR(manager.getSoundPosition("homeMusic"), 400, 0.05);
        // Its repeats go back to the start time, not to where it resumed.
        run(700);
        // 400 + 700 = 1100, which wraps at 1000 to 100. Had the repeat gone back to the resume
        // point, 300, the position would be 400.
        EXPECT_NEAR(manager.getSoundPosition("homeMusic"), 100, 0.05);
    }
}

// A record keeps a stored volume beside the one its channel has. Muting changes only the channel,
// and unmuting copies the stored value back.
TEST_F(SoundManagerTest, MuteAndUnmuteGiveEveryChannelItsStoredVolumeBack) {
    addEffect();
    addMusic();
    manager.addSound(flat(0.2f, 1000), "long");
    manager.playSound("long", 0.5);
    playMusic();
    // The long sound gives 0.2 * 0.5 = 0.1 and the music another 0.1.
    EXPECT_FLOAT_EQ(run(50), 0.2f);
    manager.muteAllSounds();
    EXPECT_EQ(run(50), 0.0f);
    // The volume reported is the channel's, not the stored one, so it reads 0 while muted.
    EXPECT_EQ(manager.getSoundVolume("long"), 0);
    manager.unmuteAllSounds();
    EXPECT_FLOAT_EQ(run(50), 0.2f);
    EXPECT_EQ(manager.getSoundVolume("long"), 0.5);

    // The music faded out when the home screen was left stays out after the app comes back.
    manager.fadeSound("homeMusic", 0, 0.5);
    // Runs past the 500 ms fade, because the target 0 is stored only when the fade ends.
    run(600);
    manager.muteAllSounds();
    manager.unmuteAllSounds();
    // Only the long sound is left, at 0.2 * 0.5; it stands at 800 of its 1000 ms.
    EXPECT_FLOAT_EQ(run(50), 0.1f);
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 0);
}

// A group that is off outranks both unmuting and setting a volume; only the toggle makes its
// sounds heard again.
TEST_F(SoundManagerTest, AGroupThatIsOffKeepsItsSoundsSilentUntilToggled) {
    addMusic();
    EXPECT_FALSE(manager.toggleSoundGroup(SoundManager::MusicGroup));
    playMusic();
    EXPECT_EQ(run(100), 0.0f);
    manager.unmuteAllSounds();
    manager.setSoundVolume("homeMusic", 1);
    EXPECT_EQ(run(100), 0.0f);
    EXPECT_TRUE(manager.toggleSoundGroup(SoundManager::MusicGroup));
    EXPECT_FLOAT_EQ(run(100), 0.1f);
    EXPECT_NEAR(manager.getSoundPosition("homeMusic"), 300, 0.05);  // it played on all along
    EXPECT_FALSE(manager.toggleSoundGroup(SoundManager::MusicGroup));
    EXPECT_EQ(run(100), 0.0f);
}

// While the switch is off, playbacks still start and run, but silently. Switching it back on
// applies the stored volumes.
TEST_F(SoundManagerTest, TheGlobalSwitchSilencesAndRestoresWithALogLine) {
    addEffect();
    addMusic();
    playMusic();
    manager.playSound("delete", 0.5);
    ::testing::internal::CaptureStderr();
    manager.setOn(false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[SoundManager] on: false\n");
    EXPECT_EQ(run(50), 0.0f);
    manager.playSound("delete", 0.5);  // a new playback starts silent
    manager.setSoundVolume("homeMusic", 1);
    EXPECT_EQ(run(50), 0.0f);

    ::testing::internal::CaptureStderr();
    manager.toggleSound();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[SoundManager] on: true\n");
    EXPECT_TRUE(manager.on());
    // Only the newest playback of a key gets its volume back: the first one of the effect stays
    // silent to its end.
    EXPECT_FLOAT_EQ(run(50), 0.1f + 0.1f);
}

// A fade requested while the switch is off is dropped, not postponed: the stored volume stays 1
// and no tween is left on the channel.
TEST_F(SoundManagerTest, FadeWhileTheSwitchIsOffChangesNothing) {
    addMusic();
    playMusic();
    manager.setOn(false);
    manager.fadeSound("homeMusic", 0, 0.5);
    run(1000);
    manager.setOn(true);
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 1);
    EXPECT_FLOAT_EQ(run(50), 0.1f);
    EXPECT_FALSE(juggler().isTweening(manager.sounds()[0]->channel.get()));
}

// During a fade the tween writes the channel's volume frame by frame, while the stored volume
// keeps its old value until the last frame. Unmuting in between therefore jumps back to the old
// volume.
TEST_F(SoundManagerTest, FadeMovesTheChannelAndStoresTheTargetAtTheEnd) {
    addMusic();
    playMusic();
    manager.fadeSound("homeMusic", 0, 3);
    // Half of 3 s leaves (1 - 0.5)² = 0.25 of the way to go, so the volume is 0.25.
    run(1500);
    // Quadratic ease-out: three quarters of the way after half the time.
    EXPECT_NEAR(manager.getSoundVolume("homeMusic"), 0.25, 0.01);
    manager.unmuteAllSounds();  // the stored volume is still 1 until the fade ends
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 1);
    manager.fadeSound("homeMusic", 0, 3);
    run(3000);
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 0);
    EXPECT_EQ(run(50), 0.0f);
    manager.unmuteAllSounds();
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 0);

    // The fade acts on the channel whatever the groups say, and stores its target.
    manager.toggleSoundGroup(SoundManager::MusicGroup);
    manager.fadeSound("homeMusic", 1, 1);
    run(1000);
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 1);
    manager.toggleSoundGroup(SoundManager::MusicGroup);
    // Muting and unmuting brings back the stored volume, so this shows that the fade stored 1 even
    // though the group was off while it ran.
    manager.muteAllSounds();
    manager.unmuteAllSounds();
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 1);
}

// Two fades on one channel must not fight. The newer starts from the current volume, and the older
// may neither move the channel again nor store its target when its time would have been up.
TEST_F(SoundManagerTest, ANewerFadeTakesOverAndTheOlderNeverAppliesItsTarget) {
    // Leaving the home screen and coming back before the fade out ends, and the other way round.
    struct Case {
        double older, newer;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.newer);
        SetUp();
        addMusic();
        playMusic();
        // Starts at the end opposite the older target, so that the older fade has the full way to
        // go.
        manager.setSoundVolume("homeMusic", 1 - c.older, true);
        manager.fadeSound("homeMusic", c.older, 3);
        // Halfway through, the older fade stands at 0.25 when going to 0 and at 0.75 when going to
        // 1.
        run(1500);
        manager.fadeSound("homeMusic", c.newer, 3);
        double before = manager.getSoundVolume("homeMusic");
        // Past the end of the older fade: the volume only ever moves towards the newer target.
        for (int frame = 0; frame < 3000 / FrameMs; ++frame) {
            run(FrameMs);
            // The loop covers 120 frames; the older fade would have ended at the 60th, so a late
            // write from it would show as a step the wrong way.
            double now = manager.getSoundVolume("homeMusic");
            if (c.newer > c.older) {
                ASSERT_GE(now, before) << "frame " << frame;
            } else {
                ASSERT_LE(now, before) << "frame " << frame;
            }
            before = now;
        }
        EXPECT_EQ(manager.getSoundVolume("homeMusic"), c.newer);
        // Copies the stored volume to the channel, which shows which of the two targets was
        // stored.
        manager.unmuteAllSounds();
        EXPECT_EQ(manager.getSoundVolume("homeMusic"), c.newer);
    }
}

TEST_F(SoundManagerTest, DeactivationFreezesAFadeWhereItStands) {
    addMusic();
    playMusic();
    manager.fadeSound("homeMusic", 0, 1);
    run(500);
    EXPECT_NEAR(manager.getSoundVolume("homeMusic"), 0.25, 0.01);
    // The juggler is paused before muting, since a running fade would write its own volume over
    // the mute in the next frame.
    juggler().pauseAll();
    manager.muteAllSounds();
    // Only the mixer moves on here; the paused juggler keeps the fade at its halfway point.
    run(2000);
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 0);
    juggler().resumeAll();
    manager.unmuteAllSounds();
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 1);  // the fade has not stored its target yet
    run(25);
    // The fade computes the volume from its own progress, so the 1 set by unmuting does not
    // disturb it: at 525 of 1000 ms it is 0.475², about 0.226.
    EXPECT_NEAR(manager.getSoundVolume("homeMusic"), (1 - 0.525) * (1 - 0.525), 0.01);
    run(500);
    EXPECT_EQ(manager.getSoundVolume("homeMusic"), 0);
}

// stopAllSounds marks the records that were not paused, and playAllSounds(true) resumes only
// those. Records stopped by hand or never played stay as they are.
TEST_F(SoundManagerTest, StopAllThenPlayAllResumesExactlyTheMarkedOnes) {
    addMusic();
    addEffect("delete");
    addEffect("popup");
    addEffect("camera");
    manager.addSound(flat(0.2f, 1000), "long");
    playMusic();
    manager.playSound("delete");
    manager.playSound("long");
    manager.playSound("camera");
    run(100);
    manager.stopSound("camera");
    run(400);  // "delete" has ended on its own by now; "popup" never played
    manager.stopAllSounds();
    // The ended "delete" is marked too: ending by itself does not make a record paused.
    for (const char* key : {"homeMusic", "delete", "long"}) {
        EXPECT_TRUE(manager.isSoundPausedByAll(key)) << key;
        EXPECT_TRUE(manager.isSoundPaused(key)) << key;
    }
    for (const char* key : {"popup", "camera"}) EXPECT_FALSE(manager.isSoundPausedByAll(key)) << key;
    EXPECT_EQ(run(50), 0.0f);

    manager.playAllSounds(true);
    for (const char* key : {"homeMusic", "delete", "long"}) {
        EXPECT_FALSE(manager.isSoundPausedByAll(key)) << key;
        EXPECT_FALSE(manager.isSoundPaused(key)) << key;
    }
    EXPECT_TRUE(manager.isSoundPaused("popup"));
    EXPECT_TRUE(manager.isSoundPaused("camera"));
    EXPECT_NEAR(manager.getSoundPosition("homeMusic"), 500, 0.05);
    EXPECT_NEAR(manager.getSoundPosition("long"), 500, 0.05);
    // Its stored position is the end of the 300 ms sound, so resuming it adds nothing to the
    // level.
    EXPECT_NEAR(manager.getSoundPosition("delete"), 300, 0.05);  // resumed at its end: not heard
    EXPECT_FLOAT_EQ(run(50), 0.1f + 0.2f);

    // Without only-playing every record is stopped and none is marked.
    manager.stopAllSounds(false);
    EXPECT_TRUE(manager.isSoundPaused("homeMusic"));
    EXPECT_FALSE(manager.isSoundPausedByAll("homeMusic"));
    // No record is marked now, so nothing starts.
    manager.playAllSounds(true);
    EXPECT_EQ(run(50), 0.0f);
    manager.playAllSounds();
    EXPECT_FALSE(manager.isSoundPaused("popup"));
    // "delete" is started too but stands at its end, which leaves 0.1 + 3 * 0.2 = 0.7.
    EXPECT_FLOAT_EQ(run(50), 0.1f + 0.2f + 0.2f + 0.2f);  // music, long, popup and camera
}

// Removing drops only the record. The playback goes on, and the group still works for the same key
// once it is registered again.
TEST_F(SoundManagerTest, RemovingASoundLeavesItsPlaybackAndItsGroups) {
    addMusic();
    playMusic();
    // Taken before the removal, because afterwards the manager gives no way to the channel and the
    // test must stop it itself.
    auto playback = manager.sounds()[0]->channel;
    manager.removeSound("homeMusic");
    EXPECT_TRUE(manager.sounds().empty());
    EXPECT_FLOAT_EQ(run(50), 0.1f);
    EXPECT_FALSE(manager.playSound("homeMusic"));
    playback->stop();
    addMusic();
    manager.toggleSoundGroup(SoundManager::MusicGroup);
    EXPECT_FALSE(manager.isGroupOn(SoundManager::MusicGroup));
    addEffect();
    manager.removeAllSounds();
    EXPECT_TRUE(manager.sounds().empty());
    EXPECT_EQ(manager.getSoundObject("delete"), nullptr);
}

// The cap counts playbacks across all keys of the group, so a third one pushes out the oldest
// whichever key it came from.
TEST_F(SoundManagerTest, AGroupsVoiceCapFadesItsOldestPlaybackOut) {
    for (const char* key : {"plic", "plof"}) {
        manager.addSound(flat(0.2f, 1000), key);
        manager.AddSoundToGroup(key, "capped");
    }
    manager.setVoiceLimit("capped", 2);
    manager.playSound("plic");
    manager.playSound("plof");
    EXPECT_FLOAT_EQ(run(50), 0.4f);
    manager.playSound("plic");
    // The oldest gives way over a few milliseconds rather than vanish in one sample.
    auto fading = manager.mixer()->render(10.0);
    // The two newer playbacks give 0.4, so more than 0.45 means the oldest is still partly heard.
    // The juggler does not move here, so this short fade runs on the mixer's time.
    EXPECT_GT(fading[fading.size() - 2], 0.45f);
    EXPECT_FLOAT_EQ(run(50), 0.4f);
    EXPECT_EQ(manager.mixer()->playingCount(), 2u);
    // Without the cap quick plays overlap again.
    manager.setVoiceLimit("capped", 0);
    manager.playSound("plof");
    EXPECT_FLOAT_EQ(run(50), 0.6f);
}

// Finishing differs from stopping in the position it leaves: the next play starts at 0 instead of
// resuming.
TEST_F(SoundManagerTest, AFinishedSoundFadesOutAndStartsAfreshNextTime) {
    manager.addSound(flat(0.2f, 1000), "drip");
    manager.playSound("drip", 1, 0, 100000);
    run(300);
    manager.finishSound("drip", 0.1);
    auto fading = manager.mixer()->render(50.0);
    // Halfway through the 100 ms fade the level is near 0.2 * 0.5 = 0.1; the bounds leave room for
    // the shape of the curve.
    EXPECT_GT(fading[fading.size() - 2], 0.05f);
    EXPECT_LT(fading[fading.size() - 2], 0.15f);
    EXPECT_EQ(run(100), 0.0f);
    EXPECT_TRUE(manager.isSoundPaused("drip"));
    manager.playSound("drip", 1, 0, 100000);
    EXPECT_NEAR(manager.getSoundPosition("drip"), 0, 0.05);
    // A stopped sound, by contrast, resumes where it stood.
    run(300);
    manager.stopSound("drip");
    manager.playSound("drip", 1, 0, 100000);
    EXPECT_NEAR(manager.getSoundPosition("drip"), 300, 30);
    manager.finishSound("drip");
}

// Pitch divides the playing time: 200 ms lasts 100 ms at pitch 2 and 400 ms at 0.5. The level
// itself is unchanged.
TEST_F(SoundManagerTest, PitchPlaysASoundFasterAndHigher) {
    struct Case {
        double pitch;
        double heardUntilMs;
    };
    for (const auto& c : {Case{2, 100}, Case{0.5, 400}}) {
        manager.addSound(flat(0.2f, 200), "drop");
        manager.playSound("drop", 1, 0, 0, false, c.pitch);
        // Stops one frame before the expected end; the next two frames cross it, for example 75
        // and then 125 ms around 100.
        EXPECT_FLOAT_EQ(run(c.heardUntilMs - 25), 0.2f) << c.pitch;
        EXPECT_EQ(run(50), 0.0f) << c.pitch;
        // Frees the key, as the next pass could not register "drop" otherwise.
        manager.removeAllSounds();
    }
}

TEST_F(SoundManagerTest, TheStartLogListsWhatStartsWhereItCanBeHeard) {
    // The process id keeps test processes running at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("sound-log-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    manager.logStartsTo(file);
    manager.addLibrarySound("Tool01Sound", "tool1");
    addEffect();
    addMusic();
    // Entries carry the juggler's clock, which SetUp put back to 0, so the next starts are logged
    // at 250.
    juggler().advance(250);
    manager.playSound("tool1");
    manager.playSound("delete");
    manager.playSound("delete", 1, 0, 0, true);  // plays on: nothing starts
    manager.toggleSoundGroup(SoundManager::MusicGroup);
    playMusic();  // starts silent
    manager.toggleSoundGroup(SoundManager::MusicGroup);
    juggler().advance(100);
    manager.setOn(false);
    // Starts while the switch is off, so it is not heard and not logged.
    manager.playSound("tool1");
    manager.setOn(true);
    manager.playSound("tool1");
    manager.logStartsTo(std::nullopt);
    manager.playSound("delete");

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // A library sound is listed by its class name, one made from samples by its key. The silent
    // starts, the play that restarted nothing and the play after the log was closed are absent.
    EXPECT_EQ(lines, (std::vector<std::string>{"250 Tool01Sound", "250 delete", "350 Tool01Sound"}));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kestrel
