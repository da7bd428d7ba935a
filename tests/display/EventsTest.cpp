/*
 * Drives a Stage with pointer calls and checks what reaches the objects on it: which object a
 * point hits, the order in which listeners hear an event, when a press and a release make a click,
 * and how a drag moves a sprite. The fixture's listeners append text to one shared list, so its
 * tests mostly send input and compare that list. The hit and drag tests build stages of their own
 * and read objects or positions back. A press has to come before the move or release that depends
 * on it.
 */
#include "display/Shape.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/VectorDrawing.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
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
        // The squares leave a distinct answer for each point used below: (20, 20) lies on inner,
        // which covers 10 to 60 inside outer; (150, 150) lies on outer alone; (310, 10) on other;
        // (250, 250) on the bare stage.
        outer = square(0, 0, 200, "outer");
        inner = square(10, 10, 50, "inner");
        other = square(300, 0, 50, "other");
        stage.addChild(outer);
        outer->addChild(inner);
        stage.addChild(other);
    }
    void log(const std::shared_ptr<DisplayObject>& o, const std::string& type, bool capture = false) {
        // The listener captures a plain pointer: a shared one, stored in the object's own
        // listener, would keep that object alive for good. The fixture holds the sprites while a
        // test runs.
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
    // Outer hears the event on its way down, before inner, and again on its way back up. The last
    // name stays inner throughout, as the target does not change while the event travels.
    EXPECT_EQ(heard, (std::vector<std::string>{"outer:capture:pointerDown:inner", "inner:pointerDown:inner",
                                               "outer:pointerDown:inner"}));
}

TEST_F(EventsTest, StopImmediatePropagationSilencesLaterListeners) {
    // Added before the logging listener, because stopping affects just the listeners that come
    // after; the other way round, the list would hold one entry.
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
    // Both levels listen, so a click on inner gives two entries with the same target. In the
    // second case outer lies under both points, yet it must hear no click either.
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
    // Still within inner, which ends at 60, so no out event may come.
    stage.pointerMove({30, 30});
    EXPECT_TRUE(heard.empty());
    stage.pointerMove({390, 290});
    EXPECT_EQ(heard, (std::vector<std::string>{"inner:pointerOut:inner"}));
    // Released over the bare stage, away from the object that was pressed; the stage-wide signal
    // must count it all the same.
    stage.pointerUp({390, 290});
    EXPECT_EQ(ups, 1);
}

TEST_F(EventsTest, CustomEventsBubbleUpTheTree) {
    log(outer, "historyEvent");
    Event e("historyEvent", true);
    inner->dispatchEvent(e);
    // The second argument decides whether the event bubbles. This one ends at inner, which has no
    // listener, so outer logs just the first.
    Event quiet("historyEvent", false);
    inner->dispatchEvent(quiet);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer:historyEvent:inner"}));
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsNotCalled) {
    // Declared ahead and captured by reference, since the first listener needs an id that exists
    // only once the second has been added. It is read during the dispatch, when it is already set.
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
    // The smaller circle in the same fill cuts a hole: the ring is painted between 30 and 50 from
    // its centre. (100, 60) is 40 away and hits; (140, 140) is about 57 away and misses, though
    // the box reaches 150.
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
        // Asked directly, the ring must agree with the stage's answer, also where the line is hit.
        EXPECT_EQ(ring->hitTestPoint(c.p.x, c.p.y), c.want == ring.get());
    }
    EXPECT_TRUE(ring->hitTestPoint(100, 100, false));  // the bounds alone
}

// A ring with a hole, a dot beside it, and a bar longer than the finest a drawing is tested at.
constexpr const char* RingAndDot =
    "<svg xmlns='http://www.w3.org/2000/svg' width='1200' height='200' viewBox='0 0 1200 200'>"
    "<path id='ring' fill-rule='evenodd' fill='#00f' d='M0,50 a50,50 0 1,0 100,0 a50,50 0 1,0 -100,0 z "
    "M20,50 a30,30 0 1,0 60,0 a30,30 0 1,0 -60,0 z'/>"
    "<circle id='dot' cx='150' cy='50' r='4' fill='#f00'/>"
    "<rect id='bar' x='0' y='150' width='1200' height='40' fill='#0f0'/></svg>";

TEST(Hits, FollowTheDrawnShapeOfADrawingHoweverItIsPlaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("ring.svg").toStdString();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path) << RingAndDot;
    auto document = SvgDocument::load(path);
    Stage stage(1600, 1200);
    // The ring's centre at its origin, three times as large and turned a quarter.
    auto ring = std::make_shared<VectorDrawing>(document, "ring", Point{50, 50});
    ring->setPosition(300, 300);
    ring->setScale(3);
    ring->setRotation(90);
    auto dot = std::make_shared<VectorDrawing>(document, "dot");
    dot->setPosition(500, 0);
    auto bar = std::make_shared<VectorDrawing>(document, "bar");
    bar->setPosition(0, 800);
    auto whole = std::make_shared<VectorDrawing>(document);
    whole->setPosition(0, 1000);
    for (const auto& drawing : {ring, dot, bar, whole}) {
        // A hit is reported as the holder, not the drawing in it. The holders' order on the stage
        // follows this list: ring 0, dot 1, bar 2, whole drawing 3.
        auto holder = std::make_shared<Sprite>();
        holder->addChild(drawing);
        stage.addChild(holder);
    }
    struct Case {
        const char* what;
        Point p;
        const DisplayObject* want;
    };
    // Scaled by 3, the ring is painted from 90 to 150 around (300, 300), so 120 away hits. The
    // dot, 4 in radius, lands at (650, 50), and the bar spans 950 to 990 down, so 945 misses.
    const Case cases[] = {
        {"on the ring", {300, 300 - 120}, stage.getChildAt(0).get()},
        {"on the ring, turned", {300 + 120, 300}, stage.getChildAt(0).get()},
        {"in the hole", {300, 300}, &stage},
        {"a corner of its box", {300 - 140, 300 - 140}, &stage},
        {"on the small dot", {650, 50}, stage.getChildAt(1).get()},
        {"just beside it", {650, 56}, &stage},
        {"on the long bar", {1100, 970}, stage.getChildAt(2).get()},
        {"beside the long bar", {1100, 945}, &stage},
        {"the whole drawing's dot", {150, 1050}, stage.getChildAt(3).get()},
        {"between its parts", {150, 1100}, &stage},
    };
    for (const auto& c : cases) EXPECT_EQ(stage.objectUnderPoint(c.p), c.want) << c.what;
}

TEST(Drag, FollowsThePointerWithinBoundsKeepingTheGrabOffset) {
    Stage stage(400, 400);
    auto s = square(100, 100, 50, "dragged");
    stage.addChild(s);
    stage.pointerDown({110, 120});
    // The press at (110, 120) is 10 and 20 from the sprite's corner, and that offset is kept: a
    // pointer at (160, 140) puts the corner at (150, 120). The bounds limit the corner, not the
    // sprite's far edges, so (380, 370) becomes (200, 150).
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
