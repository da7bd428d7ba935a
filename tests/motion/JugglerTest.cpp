/*
 * Steps a juggler by hand and checks what its tweens, delayed calls and timers do at exact
 * moments. Durations and delays of tweens and calls are in seconds, while advance(), now() and
 * msUntilWork() count milliseconds, so a call delayed by 0.5 is due at 500. Each test builds its
 * own juggler and starts at clock 0.
 */
#include "motion/Juggler.h"

#include "display/Sprite.h"
#include "motion/Timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using motion::Ease;
using motion::TweenVars;

// A host may let the clock rest until it has work; what comes onto the clock wakes it.
TEST(JugglerTest, TellsHowLongItCanRestAndWhenWorkComes) {
    struct Case {
        const char* name;
        std::function<void(motion::Juggler&, std::shared_ptr<display::Sprite>&)> setUp;
        std::optional<double> rest;  // after the set-up and 100 ms advanced
        int wakes;
    };
    // Lives outside the set-up function, because the timer must still exist when the clock is
    // advanced.
    std::unique_ptr<motion::Timer> timer;
    // Rest is counted from 100 ms on: a call due at 500 leaves 400, and a 30 ms timer that ticked
    // at 30, 60 and 90 leaves 20 until 120. A running tween needs every frame, hence 0; no value
    // means there is nothing to wait for.
    const Case cases[] = {
        {"nothing", [](auto&, auto&) {}, std::nullopt, 0},
        {"a delayed call", [](auto& j, auto&) { j.delayedCall(0.5, [] {}); }, 400, 1},
        {"a running tween", [](auto& j, auto& s) { j.to(s, 1, TweenVars().x(50)); }, 0, 1},
        {"a tween after its delay", [](auto& j, auto& s) { j.to(s, 1, TweenVars().x(50).delay(0.3)); }, 200,
         1},
        {"a finished tween", [](auto& j, auto& s) { j.to(s, 0.05, TweenVars().x(50)); }, std::nullopt, 1},
        {"a repeating timer",
         [&timer](auto& j, auto&) {
             timer = std::make_unique<motion::Timer>(30, j);
             timer->start();
         },
         20, 1},
        {"a call frozen by a pause",
         [](auto& j, auto&) {
             j.delayedCall(0.5, [] {});
             j.pauseAll();
         },
         std::nullopt, 1},
        {"a pause and a resume",
         [](auto& j, auto&) {
             j.delayedCall(0.5, [] {});
             j.pauseAll();
             // Resuming wakes the host a second time, since the frozen call is work again.
             j.resumeAll();
         },
         400, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        motion::Juggler juggler;
        auto sprite = std::make_shared<display::Sprite>();
        int wakes = 0;
        // Subscribed before the set-up, which is where the wakes happen.
        juggler.workAdded.subscribe([&] { ++wakes; });
        c.setUp(juggler, sprite);
        juggler.advance(100);
        EXPECT_EQ(juggler.msUntilWork(), c.rest);
        EXPECT_EQ(wakes, c.wakes);
        // The timer was built on this pass's juggler, so it goes before the juggler does.
        timer.reset();
    }
}

// Linear over 400 ms to 400 gives one unit per millisecond, so x equals the unpaused time.
TEST(JugglerTest, PauseFreezesATweenAndResumeFinishesItFromWhereItStood) {
    motion::Juggler juggler;
    auto screen = std::make_shared<display::Sprite>();
    int completed = 0;
    juggler.to(screen, 0.4, TweenVars().x(400).ease(Ease::linear).onComplete([&] { ++completed; }));
    juggler.advance(100);
    juggler.pauseAll();
    juggler.pauseAll();  // a repeated deactivation does no harm
    juggler.advance(5000);
    EXPECT_DOUBLE_EQ(screen->x(), 100);
    // One resume is enough after two pauses: pauses are not counted.
    juggler.resumeAll();
    juggler.advance(200);
    EXPECT_DOUBLE_EQ(screen->x(), 300);
    EXPECT_EQ(completed, 0);
    juggler.advance(100);
    EXPECT_EQ(screen->x(), 400);
    EXPECT_EQ(completed, 1);
}

TEST(JugglerTest, DelayedCallIsFrozenByPauseAndRunsAfterResume) {
    motion::Juggler juggler;
    int calls = 0;
    juggler.delayedCall(1.0, [&] { ++calls; });
    juggler.advance(600);
    juggler.pauseAll();
    juggler.advance(5000);
    EXPECT_EQ(calls, 0);
    juggler.resumeAll();
    // 600 + 399 is one millisecond short of the second; the time spent paused does not count.
    juggler.advance(399);
    EXPECT_EQ(calls, 0);
    juggler.advance(1);
    EXPECT_EQ(calls, 1);
    juggler.advance(5000);
    EXPECT_EQ(calls, 1);
}

// The tween's time starts at the resume, so it needs its full 200 ms from there.
TEST(JugglerTest, TweenMadeWhilePausedWaitsForResume) {
    motion::Juggler juggler;
    auto o = std::make_shared<display::Sprite>();
    juggler.pauseAll();
    juggler.to(o, 0.2, TweenVars().x(10));
    juggler.advance(1000);
    EXPECT_EQ(o->x(), 0);
    juggler.resumeAll();
    juggler.advance(200);
    EXPECT_EQ(o->x(), 10);
}

TEST(JugglerTest, KilledDelayedCallNeverRuns) {
    motion::Juggler juggler;
    int calls = 0;
    auto call = juggler.delayedCall(0.1, [&] { ++calls; });
    call->kill();
    juggler.advance(1000);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(call->active());
}

// One large advance visits each due time in turn, with now() showing that time and not the end of
// the step. A call added on the way, due at 100 + 100 = 200, still runs before the one at 300.
TEST(JugglerTest, DueThingsRunInTimeOrderWithinOneAdvance) {
    motion::Juggler juggler;
    std::vector<std::pair<int, double>> runs;  // which, and the clock when it ran
    juggler.delayedCall(0.3, [&] { runs.emplace_back(3, juggler.now()); });
    juggler.delayedCall(0.1, [&] {
        runs.emplace_back(1, juggler.now());
        juggler.delayedCall(0.1, [&] { runs.emplace_back(2, juggler.now()); });
    });
    juggler.advance(1000);
    EXPECT_EQ(runs, (std::vector<std::pair<int, double>>{{1, 100}, {2, 200}, {3, 300}}));
}

TEST(JugglerTest, ResetDropsEverythingAndStartsTheClockAgain) {
    motion::Juggler juggler;
    auto o = std::make_shared<display::Sprite>();
    int calls = 0;
    juggler.to(o, 1.0, TweenVars().x(10));
    juggler.delayedCall(0.5, [&] { ++calls; });
    juggler.advance(100);
    juggler.pauseAll();
    // Reset also lifts the pause, otherwise the advance below would prove nothing.
    juggler.reset();
    EXPECT_EQ(juggler.now(), 0);
    EXPECT_FALSE(juggler.paused());
    // Dropping a tween leaves its object where it stood, so x is compared with its value at this
    // moment.
    double x = o->x();
    juggler.advance(2000);
    EXPECT_EQ(o->x(), x);
    EXPECT_EQ(calls, 0);
}

TEST(JugglerTest, CallbackMayNotAdvanceItsOwnJuggler) {
    motion::Juggler juggler;
    juggler.delayedCall(0, [&] { juggler.advance(10); });
    // The error from the nested advance passes through the callback and out of the outer one.
    EXPECT_THROW(juggler.advance(10), std::logic_error);
    juggler.advance(10);  // the juggler is usable again
}

}  // namespace
