/*
 * Checks the mixer by its samples and the silent audio output by the positions of its channels.
 * The mixer tests play sounds of a known shape and compare the rendered output with values worked
 * out beforehand. Each render() both returns samples and moves the channels on, so the order and
 * length of the calls decide where a channel stands. The AudioOutput tests move time with a
 * Juggler instead.
 */
#include "host/audio/AudioOutput.h"
#include "host/audio/Mixer.h"
#include "host/audio/Sound.h"
#include "host/audio/SoundChannel.h"
#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace host {
namespace {

constexpr int Rate = 44100;

std::shared_ptr<const Sound> constant(float value, double ms, int rate = Rate) {
    auto frames = static_cast<std::size_t>(ms * rate / 1000);
    return Sound::fromSamples(std::vector<float>(frames, value), 1, rate);
}

// A sine of a whole number of periods, so that its end joins its beginning smoothly.
std::shared_ptr<const Sound> sine(double hz, int periods, int rate = Rate) {
    auto frames = static_cast<std::size_t>(std::lround(periods * rate / hz));
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    }
    return Sound::fromSamples(std::move(samples), 1, rate);
}

// A rising line from 0 to RampTop over its length: each value tells the time it was taken from.
// It stays below the mixer's ceiling, so the limiter leaves it as it is.
constexpr float RampTop = 0.8f;
std::shared_ptr<const Sound> ramp(double ms, int rate = Rate) {
    auto frames = static_cast<std::size_t>(ms * rate / 1000);
    std::vector<float> samples(frames);
    // In ramp(1000), for example, the value at 260 ms is 0.8 * 0.26 = 0.208.
    for (std::size_t i = 0; i < frames; ++i) samples[i] = RampTop * static_cast<float>(i) / frames;
    return Sound::fromSamples(std::move(samples), 1, rate);
}

// The output is interleaved stereo, hence the factor of 2: 10 ms is frame 441, whose left sample
// is out[882]. Time counts from the start of that render, not of the sound.
float left(const std::vector<float>& out, double ms) {
    return out[2 * static_cast<std::size_t>(ms * Rate / 1000)];
}

TEST(Mixer, QuickPlaysOfOneSoundOverlap) {
    Mixer mixer(Rate);
    auto effect = constant(0.25f, 100);
    mixer.play(effect, 0, 0, 1);
    auto first = mixer.render(30.0);
    auto second = mixer.play(effect, 0, 0, 1);
    // Covers 30 to 120 ms of the mixer's time, so 80 ms into it is 110, past the end of the first
    // play at 100.
    auto both = mixer.render(90.0);
    EXPECT_FLOAT_EQ(left(first, 10), 0.25f);
    EXPECT_FLOAT_EQ(left(both, 10), 0.5f);
    EXPECT_FLOAT_EQ(left(both, 80), 0.25f);  // the first has ended, the second plays on
    EXPECT_EQ(mixer.playingCount(), 1u);
    second->stop();
    auto after = mixer.render(10.0);
    EXPECT_FLOAT_EQ(left(after, 6), 0.0f);  // faded out, not cut
}

TEST(Mixer, ChannelReportsItsPositionAndEndsByItself) {
    Mixer mixer(Rate);
    auto channel = mixer.play(constant(0.1f, 200), 0, 0, 1);
    mixer.render(120.0);
    EXPECT_NEAR(channel->position(), 120, 0.05);
    EXPECT_TRUE(channel->playing());
    mixer.render(200.0);
    EXPECT_FALSE(channel->playing());
    EXPECT_NEAR(channel->position(), 200, 0.05);
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(Mixer, StartsFromTheGivenPosition) {
    Mixer mixer(Rate);
    auto channel = mixer.play(ramp(1000), 250, 0, 1);
    EXPECT_NEAR(channel->position(), 250, 0.05);
    auto out = mixer.render(20.0);
    // Started inside the sound, it fades in rather than jump to its value there.
    EXPECT_LT(std::abs(out[0]), 0.01f);
    EXPECT_NEAR(left(out, 10), RampTop * 0.26f, 1e-4);
}

TEST(Mixer, StoppedChannelStaysWhereItStopped) {
    Mixer mixer(Rate);
    auto channel = mixer.play(constant(0.3f, 500), 0, 0, 1);
    mixer.render(100.0);
    channel->stop();
    auto out = mixer.render(50.0);
    EXPECT_FALSE(channel->playing());
    EXPECT_NEAR(channel->position(), 100, 0.05);
    EXPECT_FLOAT_EQ(left(out, 10), 0.0f);
}

TEST(Mixer, StoppingFadesOutRatherThanCutting) {
    Mixer mixer(Rate);
    auto channel = mixer.play(constant(0.5f, 1000), 0, 0, 1);
    mixer.render(100.0);
    // The fade is given in seconds. The channel counts as stopped at once and its position is
    // held, though the mixer still has 20 ms of it to sound.
    channel->stop(0.02);
    EXPECT_FALSE(channel->playing());
    EXPECT_NEAR(channel->position(), 100, 0.05);
    auto out = mixer.render(40.0);
    // Halfway through the fade half the level is left. Over its 882 frames the drop is about
    // 0.0006 a frame, within the bound below, where a cut would be a step of 0.5.
    EXPECT_NEAR(left(out, 10), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(left(out, 30), 0.0f);
    float largestStep = 0;
    for (std::size_t i = 2; i < out.size(); i += 2)
        largestStep = std::max(largestStep, std::abs(out[i] - out[i - 2]));
    EXPECT_LT(largestStep, 0.001f);
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(Mixer, PlaybacksThatBeginInsideTheirSoundFadeIn) {
    struct Case {
        const char* what;
        double startMs;
        int loops;
        float first;  // the first sample heard
    };
    const Case cases[] = {
        {"from its start, once", 0, 0, 0.5f},  // a sound begins at rest by itself
        {"from inside it", 100, 0, 0.0f},
        {"a loop", 0, 3, 0.0f},
    };
    for (const auto& c : cases) {
        Mixer mixer(Rate);
        mixer.play(constant(0.5f, 1000), c.startMs, c.loops, 1);
        auto out = mixer.render(20.0);
        EXPECT_FLOAT_EQ(out[0], c.first) << c.what;
        EXPECT_FLOAT_EQ(left(out, 10), 0.5f) << c.what;
    }
}

TEST(Mixer, ChannelsThatNeverPlay) {
    struct Case {
        const char* what;
        std::shared_ptr<const Sound> sound;
        double startMs;
        double position;
    };
    // All are played with 3 loops, so neither an empty sound nor a start past the end may go round
    // again. A start of 150 ms in a sound of 100 is held to 100.
    const Case cases[] = {
        {"no sound", nullptr, 0, 0},
        {"an empty sound", Sound::fromSamples({}, 1, Rate), 0, 0},
        {"a start past the end", constant(0.5f, 100), 150, 100},
    };
    for (const auto& c : cases) {
        Mixer mixer(Rate);
        auto channel = mixer.play(c.sound, c.startMs, 3, 1);
        EXPECT_FALSE(channel->playing()) << c.what;
        EXPECT_NEAR(channel->position(), c.position, 0.05) << c.what;
        auto out = mixer.render(20.0);
        EXPECT_FLOAT_EQ(left(out, 10), 0.0f) << c.what;
    }
    SoundChannel idle;
    EXPECT_FALSE(idle.playing());
    EXPECT_EQ(idle.position(), 0);
    EXPECT_EQ(idle.volume(), 1);
}

TEST(Mixer, VolumeChangesWhilePlayingWithoutAJump) {
    Mixer mixer(Rate);
    auto channel = mixer.play(constant(0.8f, 1000), 0, 0, 1);
    mixer.render(10.0);
    // The level falls from 0.8 to 0.8 * 0.25 = 0.2. With steps below 0.01, that drop of 0.6 has to
    // be spread over more than 60 frames.
    channel->setVolume(0.25);
    EXPECT_DOUBLE_EQ(channel->volume(), 0.25);
    auto out = mixer.render(50.0);
    EXPECT_FLOAT_EQ(left(out, 40), 0.2f);
    float largestStep = 0;
    for (std::size_t i = 2; i < out.size(); i += 2)
        largestStep = std::max(largestStep, std::abs(out[i] - out[i - 2]));
    EXPECT_LT(largestStep, 0.01f);
}

TEST(Mixer, LoopsRepeatFromTheirRepeatPositionThenEnd) {
    struct Case {
        std::optional<double> repeatFromMs;
        double positionAt60;  // the first pass is 50 ms long
        double lengthMs;      // of the whole playback
    };
    // Two loops are two passes after the first, and with no repeat position they go back to where
    // the playback began.
    const Case cases[] = {
        {std::nullopt, 60, 150},  // 50 -> 100, twice more from 50
        {0, 10, 250},             // 50 -> 100, twice more from 0
    };
    for (const auto& c : cases) {
        Mixer mixer(Rate);
        auto channel = mixer.play(ramp(100), 50, 2, 1, c.repeatFromMs);
        auto out = mixer.render(60.0);
        EXPECT_NEAR(channel->position(), c.positionAt60, 0.05) << c.lengthMs;
        // The sample at 55 ms lies 5 ms, or 0.05 of the ramp, before the position just read: 0.8 *
        // 0.55 = 0.44 in the first case and 0.8 * 0.05 = 0.04 in the second.
        EXPECT_NEAR(left(out, 55), RampTop * (c.positionAt60 / 100 - 0.05f), 1e-3) << c.lengthMs;
        // With the 60 ms already rendered this stops 1 ms before the end, and the next render goes
        // 1 ms past it.
        mixer.render(c.lengthMs - 61);
        EXPECT_TRUE(channel->playing()) << c.lengthMs;
        mixer.render(2.0);
        EXPECT_FALSE(channel->playing()) << c.lengthMs;
        EXPECT_NEAR(channel->position(), 100, 0.05) << c.lengthMs;
    }
}

TEST(Mixer, LoopJoinsWithoutAClick) {
    // The second rate differs from the mixer's, so the join must stay smooth through the rate
    // conversion too.
    for (int rate : {Rate, 22050}) {
        Mixer mixer(Rate);
        auto loop = sine(441, 44, rate);  // 0.1 s
        mixer.play(loop, 0, 5, 1);
        // A pass lasts just under 100 ms, so four joins fall within this render.
        auto out = mixer.render(450.0);
        // A sine of amplitude 0.5 at 441 Hz moves at most 2*pi*441/44100*0.5 per frame.
        float largestStep = 0;
        for (std::size_t i = 2; i < out.size(); i += 2) {
            largestStep = std::max(largestStep, std::abs(out[i] - out[i - 2]));
        }
        // The largest step of the sine itself is about 0.0314, which leaves little room for a
        // click.
        EXPECT_LT(largestStep, 0.035f) << rate;
    }
}

TEST(Mixer, SoundsOfAnotherRateKeepTheirLength) {
    Mixer mixer(48000);
    // These are 6615 frames. Played one for one at 48000 Hz they would be over after about 138 ms,
    // so a position of 200 shows the rate is converted.
    auto channel = mixer.play(constant(0.5f, 300, 22050), 0, 0, 1);
    mixer.render(200.0);
    EXPECT_NEAR(channel->position(), 200, 0.1);
    mixer.render(101.0);
    EXPECT_FALSE(channel->playing());
}

TEST(Mixer, ManyShortRendersAddUpToTheClock) {
    Mixer mixer(Rate);
    std::size_t frames = 0;
    // Each render is 1102.5 frames long. Dropping the half every time would give 44080 in all, so
    // the remainder has to carry over to reach 44100.
    for (int i = 0; i < 40; ++i) frames += mixer.render(1000.0 / 40).size() / 2;
    EXPECT_EQ(frames, static_cast<std::size_t>(Rate));
}

TEST(Mixer, LoudMixIsTurnedDownNotClippedAndComesBack) {
    Mixer mixer(Rate);
    for (int i = 0; i < 3; ++i) mixer.play(constant(0.6f, 100), 0, 0, 1);
    auto loud = mixer.render(100.0);
    float largest = 0;
    for (float v : loud) largest = std::max(largest, std::abs(v));
    EXPECT_FLOAT_EQ(largest, Mixer::Ceiling);
    EXPECT_FLOAT_EQ(left(loud, 50), Mixer::Ceiling);  // held there, not pumping
    // The silence gives the limiter time to recover, so the quieter sound comes out at its own
    // level.
    mixer.render(1000.0);
    mixer.play(constant(0.3f, 100), 0, 0, 1);
    EXPECT_NEAR(left(mixer.render(50.0), 20), 0.3f, 1e-3);
}

TEST(AudioOutput, SilentSinkMovesChannelsWithTheClock) {
    motion::Juggler clock;
    auto mixer = std::make_shared<Mixer>(Rate);
    AudioOutput output(mixer, false, clock);
    EXPECT_TRUE(output.silent());
    auto channel = mixer->play(constant(0.5f, 1000), 0, 0, 1);
    for (int i = 0; i < 10; ++i) clock.advance(25);
    EXPECT_NEAR(channel->position(), 250, 0.05);
    // Sounds run on in the background, as they do on a sound card.
    clock.pauseAll();
    clock.advance(800);
    EXPECT_FALSE(channel->playing());
}

TEST(AudioOutput, SilentSinkLetsTheClockRestWhileSoundsPlayUnheard) {
    motion::Juggler clock;
    auto mixer = std::make_shared<Mixer>(Rate);
    AudioOutput output(mixer, false, clock);
    auto loop = mixer->play(constant(0.5f, 1000), 0, 1000, 0);
    // The loop is playing, yet the clock reports no work to come, so an otherwise idle app can
    // rest.
    EXPECT_EQ(clock.msUntilWork(), std::nullopt);
    // A sound started within an advance starts at its moment, and the others stand there too.
    std::shared_ptr<SoundChannel> late;
    // delayedCall takes seconds and advance takes milliseconds: this runs 10 ms into the 25, which
    // leaves the late sound 15 ms to play.
    clock.delayedCall(0.010, [&] {
        late = mixer->play(constant(0.5f, 1000), 0, 0, 1);
        EXPECT_NEAR(loop->position(), 10, 0.05);
    });
    clock.advance(25);
    ASSERT_TRUE(late);
    EXPECT_NEAR(late->position(), 15, 0.05);
    EXPECT_NEAR(loop->position(), 25, 0.05);
    // A long stall (a rest, the app in the background) moves them on by all of it at once.
    clock.advance(60'000);
    EXPECT_FALSE(late->playing());
    // The loop has run for 60025 ms in passes of 1000, which puts it 25 ms into a pass with most
    // of its repeats left.
    EXPECT_NEAR(loop->position(), 25, 0.05);
    EXPECT_TRUE(loop->playing());
}

}  // namespace
}  // namespace host
