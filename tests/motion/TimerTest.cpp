/*
 * Runs motion::Timer on a hand-stepped juggler and checks that ticks fall on exact multiples of
 * the delay, however long the frames are. The timer's delay is in milliseconds, unlike the seconds
 * of delayedCall. Further tests stop or destroy the timer from its own tick, pause the juggler's
 * tweens, and let the juggler die first.
 */
#include "motion/Timer.h"

#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

TEST(TimerTest, TwentyMillisecondTimerTicksFiftyTimesASecondWhateverTheFrameRate) {
    struct Case {
        double frameMs;
        int frames;
    };
    // The last case ends at 7 * 142 = 994 ms, between two ticks: 994 / 20 = 49.7, cut to 49. A
    // single frame of 1000 ms must still give all 50.
    for (const auto& c : {Case{25, 40}, Case{100, 10}, Case{20, 50}, Case{1000, 1}, Case{7, 142}}) {
        motion::Juggler juggler;
        motion::Timer timer(20, juggler);
        std::vector<double> at;
        timer.tick.subscribe([&] { at.push_back(juggler.now()); });
        timer.start();
        for (int i = 0; i < c.frames; ++i) juggler.advance(c.frameMs);
        double end = c.frameMs * c.frames;
        EXPECT_EQ(at.size(), static_cast<std::size_t>(end / 20)) << c.frameMs << " ms frames";
        for (std::size_t i = 0; i < at.size(); ++i) {
            // During a tick the clock reads the tick's own due time, so the third is at 60 even
            // when one frame covers them all.
            EXPECT_EQ(at[i], 20.0 * static_cast<double>(i + 1))
                << "tick " << i << " at " << c.frameMs << " ms frames";
        }
    }
}

TEST(TimerTest, TicksInterleaveWithDelayedCallsInTimeOrder) {
    motion::Juggler juggler;
    motion::Timer timer(20, juggler);
    std::vector<std::string> order;
    timer.tick.subscribe([&] { order.push_back("tick"); });
    timer.start();
    juggler.delayedCall(0.03, [&] { order.push_back("call"); });
    // Ticks are due at 20 and 40 ms and the call at 30, all inside one advance.
    juggler.advance(50);
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "call", "tick"}));
}

TEST(TimerTest, StoppedInItsTickItTicksNoMoreAndRestartsFromNow) {
    motion::Juggler juggler;
    motion::Timer timer(20, juggler);
    int ticks = 0;
    timer.tick.subscribe([&] {
        // The second tick comes at 40 ms, so the rest of the 200 ms advance must bring none.
        if (++ticks == 2) timer.stop();
    });
    timer.start();
    juggler.advance(200);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.running());
    timer.start();  // at 200 ms: next tick at 220
    juggler.advance(19);
    EXPECT_EQ(ticks, 2);
    juggler.advance(1);
    EXPECT_EQ(ticks, 3);
}

TEST(TimerTest, KeepsTickingWhileTweensArePaused) {
    motion::Juggler juggler;
    motion::Timer timer(20, juggler);
    int ticks = 0;
    timer.tick.subscribe([&] { ++ticks; });
    timer.start();
    juggler.pauseAll();
    juggler.advance(100);
    // pauseAll holds tweens and delayed calls but not timers: 100 / 20 = 5 ticks.
    EXPECT_EQ(ticks, 5);
}

TEST(TimerTest, TimerDestroyedInItsOwnTickStopsThere) {
    motion::Juggler juggler;
    auto timer = std::make_unique<motion::Timer>(20, juggler);
    int ticks = 0;
    timer->tick.subscribe([&] {
        ++ticks;
        // Destroys the timer together with the signal that is dispatching at this moment; the
        // juggler must not schedule or touch it again.
        timer.reset();
    });
    timer->start();
    juggler.advance(100);
    EXPECT_EQ(ticks, 1);
}

TEST(TimerTest, OutlivingItsJugglerIsHarmless) {
    auto juggler = std::make_unique<motion::Juggler>();
    motion::Timer timer(20, *juggler);
    timer.start();
    // This is the unique_ptr's reset: it destroys the juggler rather than calling Juggler::reset.
    // The timer must notice, and its own destructor runs later with no juggler left.
    juggler.reset();
    EXPECT_FALSE(timer.running());
    EXPECT_THROW(timer.start(), std::logic_error);
}

TEST(TimerTest, NeedsAPositiveDelay) {
    motion::Juggler juggler;
    // Zero is refused as well as negative delays.
    EXPECT_THROW(motion::Timer(0, juggler), std::invalid_argument);
    EXPECT_THROW(motion::Timer(-5, juggler), std::invalid_argument);
}

}  // namespace
