/*
 * Checks that a StageWindow rests while nothing moves, wakes for the clock or the stage, stops
 * watching the clock when destroyed, and logs pointer latency. The fixture plays the app's clock:
 * it counts calls to advanceClock, answers msUntilClockWork from clockWork, and keeps the window's
 * wake callback for the tests to call. Time passes through runFor(), which processes Qt events
 * meanwhile.
 */
#include "host/StageWindow.h"

#include "display/Shape.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace {

// The window runs its frames on the monotonic clock, so these watch it for a while of real time;
// the bounds leave room for a busy machine (40 frames a second would be 24 ticks in 600 ms).
class StageWindowTest : public ::testing::Test {
protected:
    StageWindowTest() : stage(64, 48) {
        hooks.advanceClock = [this](double) { ++ticks; };
        hooks.msUntilClockWork = [this] { return clockWork; };
        // The returned function ends the watch; clearing wakeClock in it lets a test see that it
        // was called.
        hooks.watchClockWork = [this](std::function<void()> wake) {
            wakeClock = std::move(wake);
            return std::function<void()>([this] { wakeClock = nullptr; });
        };
        window = std::make_unique<host::StageWindow>(stage, hooks);
        runFor(100);  // the first frames draw the stage
    }

public:
    // Static and public because the latency test, which has no fixture, calls it too.
    // processEvents returns once no events are pending, so the loop polls until the time is up.
    static void runFor(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

protected:
    display::Stage stage;
    host::ScriptHooks hooks;
    std::unique_ptr<host::StageWindow> window;
    int ticks = 0;
    std::optional<double> clockWork;  // none: nothing on the clock
    std::function<void()> wakeClock;
};

TEST_F(StageWindowTest, AnIdleAppRestsAndWakesForWorkOnTheClockOrAChangeOnTheStage) {
    ticks = 0;
    runFor(600);
    EXPECT_LE(ticks, 8) << "an idle app ticks a few times a second at most";

    ASSERT_TRUE(wakeClock);
    // Setting the value tells the window nothing, so the wake callback must follow. At 40 frames a
    // second 300 ms would give 12 ticks; half of that is enough here.
    clockWork = 0;  // a tween starts
    wakeClock();
    ticks = 0;
    runFor(300);
    EXPECT_GE(ticks, 6) << "frames run while something moves";

    clockWork.reset();
    runFor(300);
    const auto drawn = stage.framesDrawn();
    auto shape = std::make_shared<display::Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 10, 10);
    shape->graphics().endFill();
    stage.addChild(shape);
    runFor(150);
    EXPECT_GT(stage.framesDrawn(), drawn)
        << "a change on the stage is drawn without waiting for the rest to end";
}

TEST_F(StageWindowTest, TheWindowStopsWatchingTheClockWhenItGoes) {
    // Without this, a window that had never watched the clock would pass too.
    ASSERT_TRUE(wakeClock);
    window.reset();
    EXPECT_FALSE(wakeClock);
}

TEST(StageWindowLatency, APointerEventThatChangesThePictureIsLoggedOnceItsFrameIsOut) {
    display::Stage stage(64, 48);
    host::StageWindow window(stage, {}, false, true);
    window.show();
    auto shape = std::make_shared<display::Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 10, 10);
    shape->graphics().endFill();
    stage.addChild(shape);
    stage.stagePointerMove.subscribe([&](display::Point p) { shape->setPosition(p.x, p.y); });
    StageWindowTest::runFor(100);

    const auto move = [&](QPointF at, quint64 msAgo) {
        QElapsedTimer clock;
        clock.start();
        QMouseEvent event(QEvent::MouseMove, at, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // The timestamp is taken from the monotonic clock in milliseconds, so subtracting msAgo
        // makes the event look that much older.
        event.setTimestamp(quint64(clock.msecsSinceReference()) - msAgo);
        QCoreApplication::sendEvent(&window, &event);
    };
    testing::internal::CaptureStderr();
    move({20, 20}, 30);
    StageWindowTest::runFor(100);
    move({20, 20}, 0);  // where the pointer was: nothing to show, nothing logged
    StageWindowTest::runFor(100);
    const std::string log = testing::internal::GetCapturedStderr();

    const std::regex line("latency: ([0-9]+) ms from a pointer event to its frame");
    std::vector<int> figures;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        figures.push_back(std::stoi((*it)[1]));
    // The first move takes the shape from (0, 0) to (20, 20); the second sets the same position
    // again, so it adds no line.
    ASSERT_EQ(figures.size(), 1u) << log;
    EXPECT_GE(figures[0], 30) << "counted from the event's own time";
    // The event's age of 30 ms plus the 100 ms in which its frame could come out.
    EXPECT_LT(figures[0], 130);
}

}  // namespace
