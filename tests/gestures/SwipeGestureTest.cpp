/*
 * Replays flicks and drags against a swipe recogniser and checks both the signal and the
 * horizontal offset it leaves behind, which is 0 after a failure. The last test attaches a pan to
 * the same target and checks the order in which the two report.
 */
#include "gestures/SwipeGesture.h"

#include "GestureFixture.h"
#include "gestures/PanGesture.h"

namespace {

class SwipeGestureTest : public GestureFixture {};

// At 100 dpi a swipe covers 16.7 pixels at no less than 66.7 pixels per second by default.
TEST_F(SwipeGestureTest, QuickFlickAgainstSlowOrSteepDrags) {
    struct Case {
        const char* name;
        double velocityFactor;  // times the default minimum velocity
        std::vector<Step> steps;
        std::string log;
        double offsetX;
    };
    // The left flick covers 40 pixels in 50 ms, or 800 per second. The slow drag covers enough
    // ground, but at 5 pixels per 100 ms it makes only 50 per second. The held press would average
    // 167 per second, so it is the long hold that fails it, not its speed. The last two cases drag
    // at 150 per second, above the default 66.7 but below four times that, 266.7.
    const std::vector<Case> cases = {
        {"flick to the left", 1, {down(300, 100), wait(50), move(260, 104), up(260, 104)}, "r", -40},
        {"flick to the right on release", 1, {down(300, 100), wait(100), up(330, 100)}, "r", 30},
        {"slow drag",
         1,
         {down(300, 100), wait(100), move(305, 100), wait(100), move(310, 100), wait(100), move(315, 100),
          wait(100), move(320, 100), wait(100), move(325, 100), wait(100), move(330, 100), up(330, 100)},
         "f",
         0},
        {"too steep", 1, {down(300, 100), wait(50), move(260, 150), up(260, 150)}, "f", 0},
        {"too short", 1, {down(300, 100), wait(20), move(312, 100), up(312, 100)}, "f", 0},
        {"held before the flick", 1, {down(300, 100), wait(600), move(200, 100), up(200, 100)}, "f", 0},
        {"drag that is a swipe by default", 1, {down(300, 100), wait(200), move(330, 100)}, "r", 30},
        {"same drag with four times the velocity",
         4,
         {down(300, 100), wait(200), move(330, 100), up(330, 100)},
         "f",
         0},
    };
    for (const auto& c : cases) {
        auto swipe = std::make_shared<gestures::SwipeGesture>(target, juggler);
        swipe->setMinVelocity(c.velocityFactor * gestures::SwipeGesture::DefaultMinVelocity);
        log.clear();
        record(*swipe);
        play(c.steps);
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(swipe->offsetX(), c.offsetX) << c.name;
        swipe->dispose();
        // One case ends with the finger still down.
        play({up(0, 0), wait(1000)});
    }
}

// The gallery puts both on its pages: both hear the same drag.
TEST_F(SwipeGestureTest, PanAndSwipeOnOneObjectBothFollowTheDrag) {
    auto pan = std::make_shared<gestures::PanGesture>(target, juggler);
    auto swipe = std::make_shared<gestures::SwipeGesture>(target, juggler);
    std::string seen;
    pan->began.subscribe([&] { seen += "pan "; });
    swipe->recognized.subscribe([&] { seen += "swipe "; });
    pan->ended.subscribe([&] { seen += "end"; });
    play({down(300, 100), wait(25), move(280, 100), wait(25), move(240, 100), up(240, 100)});
    // The pan still ends normally after the swipe is recognised, so neither takes the drag from
    // the other.
    EXPECT_EQ(seen, "pan swipe end");
}

}  // namespace
