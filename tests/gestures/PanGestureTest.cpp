/*
 * Drags a finger over the target and checks when a pan begins, what horizontal offset each signal
 * carries, and which drags fail. The first test reads the offset inside the subscribers, since
 * each report replaces the one before.
 */
#include "gestures/PanGesture.h"

#include "GestureFixture.h"

namespace {

class PanGestureTest : public GestureFixture {};

TEST_F(PanGestureTest, ReportsEachHorizontalMovementSinceTheLastReport) {
    auto pan = std::make_shared<gestures::PanGesture>(target, juggler);
    pan->setMaxTouches(1);
    std::vector<std::pair<char, double>> reports;
    pan->began.subscribe([&] { reports.emplace_back('b', pan->offsetX()); });
    pan->changed.subscribe([&] { reports.emplace_back('c', pan->offsetX()); });
    pan->ended.subscribe([&] { reports.emplace_back('e', pan->offsetX()); });

    // The 5 pixel move starts nothing, so the pan begins at 130 with the full 30 pixels since the
    // press. The move to 110 reports -20, and the release at 90 counts its own last 20 pixels in
    // the end signal.
    play({down(100, 100), move(105, 100), wait(25), move(130, 102), wait(25), move(110, 104), up(90, 104)});

    EXPECT_EQ(reports, (std::vector<std::pair<char, double>>{{'b', 30}, {'c', -20}, {'e', -20}}));
}

TEST_F(PanGestureTest, FailsOnAMostlyVerticalDragOrTooManyTouches) {
    struct Case {
        const char* name;
        int maxTouches;
        std::vector<Step> steps;
        std::string log;
    };
    // A failed drag logs a single f however far the finger goes on.
    const std::vector<Case> cases = {
        {"vertical drag", 1, {down(100, 100), move(108, 130), move(120, 200), up(120, 200)}, "f"},
        {"a tap", 1, {down(100, 100), up(100, 100)}, "f"},
        {"no touch allowed", 0, {down(100, 100), move(200, 100), up(200, 100)}, "f"},
        {"sideways", 1, {down(100, 100), move(130, 110), up(130, 110)}, "be"},
    };
    for (const auto& c : cases) {
        auto pan = std::make_shared<gestures::PanGesture>(target, juggler);
        pan->setMaxTouches(c.maxTouches);
        log.clear();
        record(*pan);
        play(c.steps);
        EXPECT_EQ(log, c.log) << c.name;
        pan->dispose();
    }
}

}  // namespace
