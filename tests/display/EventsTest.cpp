#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace display;

namespace {

std::shared_ptr<Sprite> square(double x, double y, double size, const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawRect(0, 0, size, size);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

class EventsTest : public ::testing::Test {
protected:
    EventsTest() : stage(400, 300) {
        outer = square(0, 0, 200, "outer");
        inner = square(10, 10, 50, "inner");
        other = square(300, 0, 50, "other");
        stage.addChild(outer);
        outer->addChild(inner);
        stage.addChild(other);
    }
    void log(const std::shared_ptr<DisplayObject>& o, const std::string& type, bool capture = false) {
        o->addEventListener(
            type,
            [this, target = o.get(), capture](Event& e) {
                heard.push_back(target->name() + (capture ? ":capture:" : ":") + e.type() + ":" +
                                e.target()->name());
            },
            capture);
    }
    Stage stage;
    std::shared_ptr<Sprite> outer, inner, other;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(EventsTest, CaptureTargetAndBubbleInOrder) {
    log(outer, EventType::PointerDown, true);
    log(inner, EventType::PointerDown);
    log(outer, EventType::PointerDown);
    stage.pointerDown({20, 20});
    EXPECT_EQ(heard, (std::vector<std::string>{"outer:capture:pointerDown:inner", "inner:pointerDown:inner",
                                               "outer:pointerDown:inner"}));
}

TEST_F(EventsTest, StopImmediatePropagationSilencesLaterListeners) {
    inner->addEventListener(EventType::PointerDown, [](Event& e) { e.stopImmediatePropagation(); });
    log(inner, EventType::PointerDown);
    stage.pointerDown({20, 20});
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventsTest, ClickOnlyWhenDownAndUpLandOnTheSameObject) {
    struct Case {
        Point down, up;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {{20, 20}, {25, 25}, {"inner:click:inner", "outer:click:inner"}},
        {{20, 20}, {150, 150}, {}},  // released on the outer sprite
        {{20, 20}, {310, 10}, {}},   // released on another object
        {{150, 150}, {150, 150}, {"outer:click:outer"}},
    };
    log(inner, EventType::Click);
    log(outer, EventType::Click);
    for (const auto& c : cases) {
        heard.clear();
        stage.pointerDown(c.down);
        stage.pointerUp(c.up);
        EXPECT_EQ(heard, c.want);
    }
}

TEST_F(EventsTest, OutWhenThePointerLeavesAndStageWideUp) {
    log(inner, EventType::PointerOut);
    int ups = 0;
    stage.stagePointerUp.subscribe([&](Point) { ++ups; });
    stage.pointerDown({20, 20});
    stage.pointerMove({30, 30});
    EXPECT_TRUE(heard.empty());
    stage.pointerMove({390, 290});
    EXPECT_EQ(heard, (std::vector<std::string>{"inner:pointerOut:inner"}));
    stage.pointerUp({390, 290});
    EXPECT_EQ(ups, 1);
}

TEST_F(EventsTest, CustomEventsBubbleUpTheTree) {
    log(outer, "historyEvent");
    Event e("historyEvent", true);
    inner->dispatchEvent(e);
    Event quiet("historyEvent", false);
    inner->dispatchEvent(quiet);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer:historyEvent:inner"}));
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsNotCalled) {
    ListenerId second = 0;
    inner->addEventListener(EventType::PointerDown, [&](Event&) { inner->removeEventListener(second); });
    second = inner->addEventListener(EventType::PointerDown, [&](Event&) { heard.push_back("second"); });
    stage.pointerDown({20, 20});
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventsTest, MouseEnabledAndMouseChildrenDecideTheTarget) {
    inner->setMouseEnabled(false);
    EXPECT_EQ(stage.objectUnderPoint({20, 20}), outer.get());  // taps pass through to what lies beneath
    inner->setMouseEnabled(true);
    outer->setMouseChildren(false);
    EXPECT_EQ(stage.objectUnderPoint({20, 20}), outer.get());
    outer->setMouseChildren(true);
    EXPECT_EQ(stage.objectUnderPoint({20, 20}), inner.get());
    EXPECT_EQ(stage.objectUnderPoint({250, 250}), &stage);
}

TEST(Hits, FollowTheDrawnShape) {
    Stage stage(300, 300);
    auto ring = std::make_shared<Sprite>();
    ring->graphics().beginFill(0x0000FF);
    ring->graphics().drawCircle(100, 100, 50);
    ring->graphics().drawCircle(100, 100, 30);
    ring->graphics().endFill();
    auto line = std::make_shared<Sprite>();
    line->graphics().lineStyle(2, 0);
    line->graphics().moveTo(200, 50);
    line->graphics().lineTo(280, 50);
    stage.addChild(ring);
    stage.addChild(line);
    struct Case {
        Point p;
        const DisplayObject* want;
    };
    const Case cases[] = {
        {{100, 60}, ring.get()},                         // on the ring
        {{100, 100}, &stage},                            // in the hole
        {{140, 140}, &stage},                            // inside the bounding box, outside the ring
        {{240, 50.5}, line.get()}, {{240, 54}, &stage},  // beside the thin stroke
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stage.objectUnderPoint(c.p), c.want) << c.p.x << "," << c.p.y;
        EXPECT_EQ(ring->hitTestPoint(c.p.x, c.p.y), c.want == ring.get());
    }
    EXPECT_TRUE(ring->hitTestPoint(100, 100, false));  // the bounds alone
}

TEST(Drag, FollowsThePointerWithinBoundsKeepingTheGrabOffset) {
    Stage stage(400, 400);
    auto s = square(100, 100, 50, "dragged");
    stage.addChild(s);
    stage.pointerDown({110, 120});
    s->startDrag(false, Rect{0, 0, 200, 150});
    stage.pointerMove({160, 140});
    EXPECT_DOUBLE_EQ(s->x(), 150);
    EXPECT_DOUBLE_EQ(s->y(), 120);
    stage.pointerMove({390, 390});
    EXPECT_DOUBLE_EQ(s->x(), 200);
    EXPECT_DOUBLE_EQ(s->y(), 150);
    s->stopDrag();
    stage.pointerMove({10, 10});
    EXPECT_DOUBLE_EQ(s->x(), 200);
}
