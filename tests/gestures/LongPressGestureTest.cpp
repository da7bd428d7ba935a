/*
 * Plays scripted finger steps to a long-press recogniser on the shared target and compares the
 * letters its signals leave in the log. The waits advance the juggler rather than a real clock, so
 * 499 and 500 milliseconds can be told apart exactly.
 */
#include "gestures/LongPressGesture.h"

#include "GestureFixture.h"

namespace {

class LongPressGestureTest : public GestureFixture {};

TEST_F(LongPressGestureTest, BeginsAfterHalfASecondHeldStill) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string log;
    };
    // The wobble to (106, 106) is about 8.5 pixels from the press and is forgiven, while 15 pixels
    // sideways fail the press at once.
    const std::vector<Case> cases = {
        {"held still", {down(100, 100), wait(499)}, ""},
        {"held still long enough", {down(100, 100), wait(500)}, "b"},
        {"wobbling within the tolerance", {down(100, 100), wait(200), move(106, 106), wait(300)}, "b"},
        {"cancelled by movement", {down(100, 100), wait(300), move(115, 100), wait(1000)}, "f"},
        {"released early", {down(100, 100), wait(400), up(100, 100), wait(1000)}, "f"},
        {"moved and released after it began",
         {down(100, 100), wait(600), move(200, 100), up(200, 100)},
         "bce"},
    };
    for (const auto& c : cases) {
        auto press = std::make_shared<gestures::LongPressGesture>(target, juggler);
        log.clear();
        record(*press);
        play(c.steps);
        EXPECT_EQ(log, c.log) << c.name;
        press->dispose();
        // Four of the cases leave the finger down; it is lifted here, after the dispose, so that
        // the next case starts with a fresh press.
        play({up(0, 0)});
    }
}

TEST_F(LongPressGestureTest, DisablingABegunPressCancelsIt) {
    auto press = std::make_shared<gestures::LongPressGesture>(target, juggler);
    record(*press);
    play({down(100, 100), wait(600)});
    press->setEnabled(false);
    // The press made while disabled is still held when the recogniser is enabled again. Its
    // release must log nothing, and only a press that starts afterwards may begin.
    play({move(150, 100), up(150, 100), down(100, 100), wait(600)});
    EXPECT_EQ(log, "bx");
    press->setEnabled(true);
    play({up(100, 100), down(100, 100), wait(600)});
    EXPECT_EQ(log, "bxb");
}

TEST_F(LongPressGestureTest, TheToleranceIsInInches) {
    struct Case {
        double dpi;
        std::string log;
    };
    for (const auto& c : {Case{100, "f"}, Case{300, "b"}}) {
        gestures::Settings::setDpi(c.dpi);
        auto press = std::make_shared<gestures::LongPressGesture>(target, juggler);
        log.clear();
        record(*press);
        // The same 20 pixels are 0.2 inch at 100 dpi but about 0.07 inch at 300.
        play({down(100, 100), move(120, 100), wait(600), up(120, 100)});
        // Only the first letter counts, because the release after a begun press logs more.
        EXPECT_EQ(log.substr(0, 1), c.log) << c.dpi << " dpi";
        press->dispose();
    }
    gestures::Settings::setDpi(std::nan(""));
    EXPECT_EQ(gestures::Settings::dpi(), gestures::Settings::DefaultDpi);
}

}  // namespace
