/*
 * Feeds presses, releases and waits to a tap recogniser set to one or two taps and checks when it
 * reports recognition or failure. Later tests dispose it halfway through a double tap and from
 * inside its own signal, after which further presses must find nothing attached.
 */
#include "gestures/TapGesture.h"

#include "GestureFixture.h"

namespace {

class TapGestureTest : public GestureFixture {};

TEST_F(TapGestureTest, DoubleTapAgainstTapsThatAreTooSlowFarOrLong) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string log;
    };
    // A second press about 11 pixels from the first still counts, one 40 pixels away does not. Two
    // slow taps fail separately, because each runs out of time waiting for its partner. Of three
    // quick taps the first two are recognised and the third starts a new series, which fails
    // during the 500 ms wait.
    const std::vector<Case> cases = {
        {"double tap",
         {down(50, 50), wait(100), up(50, 50), wait(200), down(60, 55), wait(100), up(60, 55)},
         "r"},
        {"two slow taps", {down(50, 50), up(50, 50), wait(600), down(50, 50), up(50, 50), wait(600)}, "ff"},
        {"second press just in time", {down(50, 50), up(50, 50), wait(399), down(50, 50), up(50, 50)}, "r"},
        {"second press far from the first",
         {down(50, 50), up(50, 50), wait(100), down(90, 50), up(90, 50)},
         "f"},
        {"finger slid during the first press", {down(50, 50), move(65, 50), up(65, 50), wait(100)}, "f"},
        {"first press held too long",
         {down(50, 50), wait(1600), up(50, 50), wait(100), down(50, 50), up(50, 50)},
         "f"},
        {"three quick taps make one double tap",
         {down(50, 50), up(50, 50), down(50, 50), up(50, 50), down(50, 50), up(50, 50), wait(500)},
         "rf"},
    };
    for (const auto& c : cases) {
        auto tap = std::make_shared<gestures::TapGesture>(target, 2, juggler);
        log.clear();
        record(*tap);
        play(c.steps);
        EXPECT_EQ(log, c.log) << c.name;
        tap->dispose();
        juggler.advance(1000);
    }
}

TEST_F(TapGestureTest, SingleTapIsRecognizedOnTheReleaseOfAPressOnAChild) {
    auto tap = std::make_shared<gestures::TapGesture>(target, 1, juggler);
    record(*tap);
    play({down(200, 200)});
    EXPECT_EQ(log, "");
    play({up(203, 201)});
    EXPECT_EQ(log, "r");
    EXPECT_EQ(tap->state(), gestures::GestureState::Recognized);
    play({down(700, 500), up(700, 500)});  // beside the target
    EXPECT_EQ(log, "r");
}

TEST_F(TapGestureTest, DisposingDetachesAtOnce) {
    auto tap = std::make_shared<gestures::TapGesture>(target, 2, juggler);
    record(*tap);
    play({down(50, 50), up(50, 50)});
    tap->dispose();
    // The dispose came between the two taps of a double tap. Neither a second tap nor the end of
    // the waiting time may log anything.
    play({down(50, 50), up(50, 50), wait(1000)});
    EXPECT_EQ(log, "");
    EXPECT_FALSE(target->hasEventListener(display::EventType::PointerDown));
    EXPECT_EQ(stage->stagePointerUp.subscriberCount(), 0u);
    // The subscribers that record added are dropped too, not just the recogniser's own links to
    // the target and the stage.
    EXPECT_EQ(tap->recognized.subscriberCount(), 0u);
}

// A layer deletes a shape, and its recognisers with it, from the recogniser's own signal.
TEST_F(TapGestureTest, RecogniserReleasedByItsOwnSubscriberIsSafe) {
    auto tap = std::make_shared<gestures::TapGesture>(target, 1, juggler);
    std::weak_ptr<gestures::TapGesture> watch = tap;
    // The lambda captures the test's own pointer by reference, so the reset gives up that
    // reference while the signal is still being sent.
    tap->recognized.subscribe([&] {
        tap->dispose();
        tap.reset();
    });
    play({down(50, 50), up(50, 50)});
    // An expired pointer proves that neither the target nor the juggler still holds the
    // recogniser.
    EXPECT_TRUE(watch.expired());
    play({down(50, 50), up(50, 50)});
}

}  // namespace
