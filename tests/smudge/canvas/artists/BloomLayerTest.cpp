/*
 * Checks planting, growing, colouring, selecting and recovering flowers on the fixture's Bloom
 * canvas, together with the geometry of their stems. A flower kind is chosen first; a press then
 * plants a flower, holding it makes the head swell and shrink, and a stem is drawn from the head
 * to the top of the vase. Stem points are relative to the flower's position, so tests add that
 * position to get canvas points. The petal colours are one shared list that colouring reorders, so
 * tests read it after planting.
 */
#include "smudge/canvas/artists/BloomLayer.h"

#include "motion/Random.h"
#include "smudge/canvas/artists/BloomFixture.h"

#include <algorithm>
#include <cmath>

namespace smudge::testing {
namespace {

class BloomLayerTest : public BloomFixture {
protected:
    void SetUp() override {
        BloomFixture::SetUp();
        makeBloomCanvas();
    }

    // Chooses the flower kind as the screen does, with a template of it.
    void choose(const std::string& flowerClass) { flowers->setShape(part(flowerClass)); }

    // Meant for petals that were given a colour; whether one was left untinted is checked with
    // isIdentity instead.
    static std::uint32_t tintOf(const display::DisplayObject& object) {
        return object.colorTransform().color();
    }
    static void expectNear(const display::Rect& got, const display::Rect& expected, double tolerance = 1e-9) {
        EXPECT_NEAR(got.x, expected.x, tolerance);
        EXPECT_NEAR(got.y, expected.y, tolerance);
        EXPECT_NEAR(got.width, expected.width, tolerance);
        EXPECT_NEAR(got.height, expected.height, tolerance);
    }
};

TEST_F(BloomLayerTest, AQuickTapPlantsOneFlowerUnderTheFingerWithItsStem) {
    choose("BloomFlower2");
    tap(onCanvas(200, 150));
    ASSERT_EQ(flowers->numChildren(), 1);
    auto flower = lastFlower();
    EXPECT_EQ(flower->className(), "BloomFlower2");
    EXPECT_EQ(flower->x(), 200);
    EXPECT_EQ(flower->y(), 150);
    EXPECT_EQ(headOf(*flower)->scaleX(), 1);
    EXPECT_EQ(history, std::vector<std::string>{HistoryEvent::TypeShapeAddStep});
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Add shape");

    // The stem reaches from the head down to the top of the vase, at (400, 360) in the canvas.
    const display::Rect stem = flower->graphics().bounds();
    // The bounds are in the flower's own coordinates, hence 400 - 200 and 360 - 150. The extra 1.5
    // is half the width of the line, which reaches past its end point.
    EXPECT_NEAR(stem.right(), 400 - 200 + 1.5, 0.1);
    EXPECT_NEAR(stem.bottom(), 360 - 150 + 1.5, 0.1);

    // Stepping back takes the flower and its stem away.
    canvas->state()->stepBack();
    EXPECT_EQ(flowers->numChildren(), 0);
    EXPECT_FALSE(canvas->state()->dirty());
}

TEST_F(BloomLayerTest, PressesThatPlantNothing) {
    // Before a flower kind is chosen, on the forbidden strip, on a flower's head or on its stem.
    tap(onCanvas(200, 150));
    EXPECT_EQ(flowers->numChildren(), 0);

    choose("BloomFlower1");
    // y = 550 lies below the strip's upper edge at 480.
    hold(onCanvas(600, 550), 300);
    EXPECT_EQ(flowers->numChildren(), 0);

    tap(onCanvas(200, 150));
    auto flower = lastFlower();
    // The flower's head is the origin of the stem's coordinates, so the quarter for the head adds
    // nothing to the sum below.
    const BloomLayer::Stem stem = BloomLayer::stemOf({200, 150}, scenery->vaseBounds(), 1);
    // The middle of the curve: a quarter of the start, half the control point, a quarter of the head.
    const display::Point onStem{200 + stem.start.x / 4 + stem.control.x / 2,
                                150 + stem.start.y / 4 + stem.control.y / 2};
    // The head is a row of five petals of 10 x 10 centred on (200, 150), so it spans x 175 to 225
    // and (202, 150) hits it.
    for (const display::Point p : {display::Point{202, 150}, onStem}) {
        SCOPED_TRACE(p.x);
        hold(onCanvas(p.x, p.y), 300);
        EXPECT_EQ(flowers->numChildren(), 1);
    }
    EXPECT_EQ(history.size(), 1u);
}

TEST_F(BloomLayerTest, AHeldHeadSwellsToTwiceAndShrinksToHalfItsPlantedSize) {
    for (double factor : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(factor);
        useScreen(int(1024 * factor), int(768 * factor));
        choose("BloomFlower1");
        stage->pointerDown(onCanvas(300, 200));
        auto flower = lastFlower();
        auto head = headOf(*flower);
        const auto stemVersion = flower->graphics().version();
        EXPECT_DOUBLE_EQ(head->scaleX(), factor);

        // A tick of 20 ms changes the scale by 0.02 times the factor. At factor 1, 50 ticks take
        // it from 1 to 2, 75 ticks from 2 down to 0.5, and another 75 back up to 2.
        const double step = 0.02 * factor;
        advance(50 * 20);
        EXPECT_NEAR(head->scaleX(), 2 * factor, 1e-9);
        advance(75 * 20);
        EXPECT_NEAR(head->scaleX(), 0.5 * factor, 1e-9);
        advance(75 * 20);
        EXPECT_NEAR(head->scaleX(), 2 * factor, 1e-9);
        double low = head->scaleX(), high = low;
        for (int tick = 0; tick < 400; ++tick) {
            advance(20);
            low = std::min(low, head->scaleX());
            high = std::max(high, head->scaleX());
            EXPECT_EQ(head->scaleY(), head->scaleX());
        }
        // One step of slack at either end, because adding up steps of 0.02 is inexact and the turn
        // may come a tick late. The 400 ticks cover more than two full swings of 150 ticks.
        EXPECT_GE(low, 0.5 * factor - step - 1e-9);
        EXPECT_LE(high, 2 * factor + step + 1e-9);

        // Let go, it keeps its size; the stem never changed.
        stage->pointerUp(onCanvas(300, 200));
        const double kept = head->scaleX();
        advance(500);
        EXPECT_EQ(head->scaleX(), kept);
        EXPECT_EQ(flower->graphics().version(), stemVersion);
        // The next factor presses the same spot; a head left there would take the press and no new
        // flower would be planted.
        flowers->reset();
    }
}

TEST_F(BloomLayerTest, PetalsAreColouredWholeOrPartByPartFromTheSharedColours) {
    // A fixed seed keeps the order of the colours repeatable. The check that the order has changed
    // relies on it, since a random shuffle could happen to give the old order back.
    motion::Random::seed(7);
    const auto before = BloomLayer::petalColors();
    struct Case {
        const char* flower;
        int petals;
        bool byParts;
    };
    const Case cases[] = {
        {"BloomFlower1", 5, false}, {"BloomFlower2", 16, false}, {"BloomFlower3", 16, true}};
    double x = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flower);
        choose(c.flower);
        // Taps are 150 apart and the widest head is 50, so no tap lands on an earlier flower's
        // head.
        tap(onCanvas(x += 150, 200));
        // The colours keep the order this colouring gave them.
        const auto colors = BloomLayer::petalColors();
        auto head = std::dynamic_pointer_cast<display::DisplayObjectContainer>(headOf(*lastFlower()));
        for (int i = 1; i <= c.petals; ++i) {
            SCOPED_TRACE(i);
            auto petal = std::dynamic_pointer_cast<display::DisplayObjectContainer>(
                head->getChildByName("petal_" + std::to_string(i)));
            if (!c.byParts) {
                // There are 13 colours, so they start over after petal 13: petal 14 takes colour 0
                // again and petal 16 takes colour 2.
                EXPECT_EQ(tintOf(*petal), colors[(i - 1) % 13]);
                continue;
            }
            // A petal made of parts stays untinted itself; its three parts take colours 0, 1 and
            // 2, the same in each petal.
            EXPECT_TRUE(petal->colorTransform().isIdentity());
            for (int k = 0; k < petal->numChildren(); ++k)
                EXPECT_EQ(tintOf(*petal->getChildAt(k)), colors[k]);
        }
    }
    auto sorted = BloomLayer::petalColors(), original = before;
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    // Sorted, both lists match: colouring only reorders the colours and never loses or repeats
    // one.
    EXPECT_EQ(sorted, original);
    EXPECT_NE(BloomLayer::petalColors(), before);

    // Another flower is planted as it is drawn.
    const auto unchanged = BloomLayer::petalColors();
    // This head is built just like that of BloomFlower1, so only the class name can make the
    // difference. The shared colours are not reordered either.
    choose("BloomWeed");
    tap(onCanvas(x += 150, 200));
    auto head = std::dynamic_pointer_cast<display::DisplayObjectContainer>(headOf(*lastFlower()));
    EXPECT_TRUE(head->getChildByName("petal_1")->colorTransform().isIdentity());
    EXPECT_EQ(BloomLayer::petalColors(), unchanged);
}

TEST_F(BloomLayerTest, StemsBowUpFromTheVaseAndStayFiniteOverItsCentre) {
    // A vase of 120 x 120 at (340, 360): its top centre is (400, 360). Tall flowers stand above
    // y = 240 at scale factor 1.
    const display::Rect vase{340, 360, 120, 120};
    struct Case {
        const char* where;
        display::Point flower;
        double scaleFactor;
        display::Point start, control;
    };
    const double hair = 1e-9;
    // The start is the vase's top centre minus the flower: (400 - 100, 360 - 300) = (300, 60). The
    // control point stands at three quarters of that width, 225. Low flowers bow 130 times the
    // factor above the higher end: -130, or -340 - 130 = -470 when the head is below the vase's
    // top. Tall ones divide 130 by the control's x, so the sign follows the side. At the centre,
    // or a hair from it, the control is the midpoint and the stem is straight.
    const Case cases[] = {
        {"low, left of the vase", {100, 300}, 1, {300, 60}, {225, -130}},
        {"low, the bow lower than the head", {100, 700}, 1, {300, -340}, {225, -470}},
        {"low, scaled", {100, 300}, 2, {300, 60}, {225, -260}},
        {"tall, left", {100, 100}, 1, {300, 260}, {225, -130.0 / 225}},
        {"tall, right", {700, 100}, 1, {-300, 260}, {-225, 130.0 / 225}},
        {"tall, two pixels beside the centre", {398, 100}, 1, {2, 260}, {1.5, -130 / 1.5}},
        {"tall, over the centre", {400, 100}, 1, {0, 260}, {0, 130}},
        {"tall, a hair left of the centre", {400 - hair, 100}, 1, {hair, 260}, {hair / 2, 130}},
        {"tall, a hair right of the centre", {400 + hair, 100}, 1, {-hair, 260}, {-hair / 2, 130}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const BloomLayer::Stem stem = BloomLayer::stemOf(c.flower, vase, c.scaleFactor);
        EXPECT_NEAR(stem.start.x, c.start.x, 1e-9);
        EXPECT_NEAR(stem.start.y, c.start.y, 1e-9);
        EXPECT_NEAR(stem.control.x, c.control.x, 1e-9);
        EXPECT_NEAR(stem.control.y, c.control.y, 1e-9);
        EXPECT_TRUE(std::isfinite(stem.control.x) && std::isfinite(stem.control.y));
    }
    // So close that dividing by it would overflow: over a vase centred on x = 0.
    const BloomLayer::Stem nearest = BloomLayer::stemOf({-1e-310, 100}, {-60, 360, 120, 120}, 1);
    EXPECT_TRUE(std::isfinite(nearest.control.x) && std::isfinite(nearest.control.y));
    EXPECT_EQ(nearest.control.y, 130);

    // Drawn: the straight stem over the centre stays between the vase and the head.
    choose("BloomFlower1");
    tap(onCanvas(400, 100));
    const display::Rect drawn = lastFlower()->graphics().bounds();
    // The stem runs from (0, 0) to (0, 260); half the line width of 3 on every side makes it 3 x
    // 263.
    expectNear(drawn, {-1.5, -1.5, 3, 263}, 0.1);
}

TEST_F(BloomLayerTest, FlowersAreSelectedByALongPressAndAnyPressOnTheBackgroundClearsTheSelection) {
    choose("BloomFlower2");
    tap(onCanvas(200, 150));
    auto flower = lastFlower();
    advance(200);
    hold(onCanvas(200, 150), 600);
    EXPECT_EQ(flowers->selections(), std::vector<std::shared_ptr<display::MovieClip>>{flower});

    // The press that plants the next flower clears it; that press itself selects nothing.
    hold(onCanvas(600, 150), 700);
    EXPECT_TRUE(flowers->selections().empty());
    EXPECT_EQ(flowers->numChildren(), 2);
    // Petals carry their own tints, so the flower's own transform is identity again once it is no
    // longer selected.
    EXPECT_TRUE(flower->colorTransform().isIdentity());
}

TEST_F(BloomLayerTest, ARecoveredFlowerIsColouredGivenItsStemAndSelectableAtOnceWithNothingRecorded) {
    auto flower = part("BloomFlower1");
    // Scale and position are set before the flower is handed over: the head has to keep 1.5
    // instead of getting the size of a newly planted one, and the stem depends on where the flower
    // stands.
    headOf(*flower)->setScale(1.5);
    flower->setPosition(700, 100);
    flowers->addRecoveredShape(flower);
    EXPECT_EQ(lastFlower(), flower);
    EXPECT_EQ(headOf(*flower)->scaleX(), 1.5);
    EXPECT_FALSE(flower->graphics().empty());
    auto head = std::dynamic_pointer_cast<display::DisplayObjectContainer>(headOf(*flower));
    EXPECT_EQ(tintOf(*head->getChildByName("petal_1")), BloomLayer::petalColors()[0]);
    EXPECT_TRUE(history.empty());

    hold(onCanvas(700, 100), 600);
    EXPECT_EQ(flowers->selections().size(), 1u);
    // The saved scale is that of the head, the part that grows; the clip around it was never
    // scaled here.
    EXPECT_EQ(flowers->savedScaleOf(*flower), 1.5);
}

TEST_F(BloomLayerTest, TheBackgroundIsBuiltOnceAndCoversTheArea) {
    EXPECT_EQ(scenery->numChildren(), 1);
    scenery->init();
    EXPECT_EQ(scenery->numChildren(), 1);
    const display::Rect painting = scenery->getChildAt(0)->getBounds(scenery.get());
    // Covering 800 x 600 with a 1000 x 500 painting takes the larger of 0.8 and 1.2, giving 1200 x
    // 600, centred at (800 - 1200) / 2 = -200. The vase's x follows as 450 * 1.2 - 200 = 340, and
    // the strip's y as 400 * 1.2 = 480.
    expectNear(painting, {-200, 0, 1200, 600});
    expectNear(scenery->vaseBounds(), {340, 360, 120, 120});
    ASSERT_TRUE(scenery->forbiddenArea());
    expectNear(scenery->forbiddenArea()->getBounds(scenery.get()), {-200, 480, 1200, 120});

    // A new picture leaves it as it is.
    canvas->reset();
    EXPECT_EQ(scenery->numChildren(), 1);
}

}  // namespace
}  // namespace smudge::testing
