#include "display/MappedPointerSignal.h"
#include "display/PointerSignal.h"

#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A stage with a 100 x 100 button whose drawing is a child shape, so that taps on the drawing
// reach the button by bubbling.
class PointerSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<display::Stage>(400, 300);
        button = std::make_shared<display::Sprite>();
        auto face = std::make_shared<display::Shape>();
        face->graphics().beginFill(0xFF0000);
        face->graphics().drawRect(0, 0, 100, 100);
        face->graphics().endFill();
        button->addChild(face);
        stage->addChild(button);
    }

    void tap(display::Point p) {
        stage->pointerDown(p);
        stage->pointerUp(p);
    }

    std::shared_ptr<display::Stage> stage;
    std::shared_ptr<display::Sprite> button;
};

TEST_F(PointerSignalTest, DispatchesEveryTapOnTheObjectWithItsPointerEvent) {
    display::PointerSignal clicked(*button);
    std::vector<display::Point> taps;
    clicked.subscribe([&](display::PointerEvent& e) { taps.push_back(e.stagePoint()); });

    tap({10, 20});
    tap({300, 200});  // beside the button
    stage->pointerDown({10, 10});
    stage->pointerUp({300, 10});  // pressed on it, released elsewhere: no tap

    EXPECT_EQ(taps, (std::vector<display::Point>{{10, 20}}));
}

TEST_F(PointerSignalTest, MappedSignalDispatchesItsValueInsteadOfTheEvent) {
    display::MappedPointerSignal<std::string> clicked(*button, "CollageScreen");
    std::vector<std::string> seen;
    clicked.subscribe([&](std::string screen) { seen.push_back(screen); });
    tap({50, 50});
    tap({50, 50});
    EXPECT_EQ(seen, (std::vector<std::string>{"CollageScreen", "CollageScreen"}));
}

TEST_F(PointerSignalTest, DestroyedSignalStopsListening) {
    int taps = 0;
    {
        display::PointerSignal clicked(*button);
        clicked.subscribe([&](display::PointerEvent&) { ++taps; });
        tap({50, 50});
    }
    tap({50, 50});
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->hasEventListener(display::EventType::Click));
}

TEST_F(PointerSignalTest, SignalOutlivingItsObjectForgetsIt) {
    auto lonely = std::make_shared<display::Sprite>();
    auto clicked = std::make_unique<display::PointerSignal>(*lonely);
    EXPECT_EQ(clicked->target(), lonely.get());
    lonely.reset();
    EXPECT_EQ(clicked->target(), nullptr);
    clicked.reset();  // must not touch the destroyed object
}

// A subscriber that releases the signal's owner from within a tap, as a screen that leaves on a
// button tap does.
TEST_F(PointerSignalTest, SubscriberMayDestroyTheSignalDuringATap) {
    auto clicked = std::make_unique<display::MappedPointerSignal<int>>(*button, 4);
    int later = 0;
    clicked->subscribe([&](int) { clicked.reset(); });
    clicked->subscribe([&](int) { ++later; });
    tap({50, 50});
    EXPECT_EQ(clicked, nullptr);
    EXPECT_EQ(later, 0);
    tap({50, 50});
}

}  // namespace
