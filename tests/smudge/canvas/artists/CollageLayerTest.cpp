/*
 * Drives a collage layer with simulated fingers and checks where parts land, how they stack, how
 * far they can be dragged and which gestures reach the history. Parts enter in two ways: pick()
 * presses the stage and then hands the part over, so its caller has to release the pointer, while
 * recovered() puts a part in place without leaving a step. Results are read back from the part's
 * position, the layer's children and selections, and the recorded events.
 */
#include "smudge/canvas/artists/CollageLayer.h"

#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/model/steps/ShapeAddStep.h"
#include "smudge/canvas/model/steps/ShapeMoveStep.h"

namespace smudge::testing {
namespace {

class CollageLayerTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        makeCanvas();
    }

    // A part picked with the finger down at a point of the drawing area, as a palette hands it
    // over; the finger stays down.
    std::shared_ptr<display::MovieClip> pick(const std::string& className, double x, double y) {
        stage->pointerDown(onCanvas(x, y));
        auto p = part(className);
        layer->setShape(p);
        return p;
    }

    display::Point at(const display::DisplayObject& p) const { return {p.x(), p.y()}; }
};

TEST_F(CollageLayerTest, FacesArriveGrownAndWithinTheTopLeftAndBottomOfTheArea) {
    // Faces grow eleven times: 220 x 110 on an area of 800 x 600.
    struct Case {
        const char* edge;
        display::Point pointer;
        display::Point placed;
    };
    // Centring puts the left at pointer x - 110 and the top at pointer y - 55. For a pointer at y
    // 590 the top would be 535 and the bottom 645, so the face is pushed up to 490. At x 790 the
    // left stays 680 although the right edge then reaches 900.
    const Case cases[] = {
        {"middle", {400, 300}, {290, 245}},
        {"bottom: its bottom edge on the bottom", {400, 590}, {290, 490}},
        {"top: its top at 0", {400, 10}, {290, 0}},
        {"left: its left at 0", {20, 300}, {0, 245}},
        {"right: it may stick out", {790, 300}, {680, 245}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        auto face = pick("CollageFaces_1", c.pointer.x, c.pointer.y);
        stage->pointerUp(onCanvas(c.pointer.x, c.pointer.y));
        EXPECT_EQ(face->width(), 220);
        EXPECT_EQ(face->height(), 110);
        EXPECT_EQ(at(*face), c.placed);
        layer->removeChild(*face);
    }
}

TEST_F(CollageLayerTest, OtherPartsArriveCentredOnThePointerWithoutLimits) {
    auto eye = pick("CollageEyes_1", 2, 2);
    stage->pointerUp(onCanvas(2, 2));
    // A picked eye is 1.45 times as large as the 20 x 10 of a recovered one.
    EXPECT_DOUBLE_EQ(eye->width(), 29);
    EXPECT_DOUBLE_EQ(eye->height(), 14.5);
    // The corner lands at (-12.5, -5.25), outside the area, where a face would have been held at
    // 0.
    EXPECT_EQ(at(*eye), (display::Point{2 - 14.5, 2 - 7.25}));
}

TEST_F(CollageLayerTest, FacesGoBeneathEveryOtherPart) {
    auto eye1 = recovered("CollageEyes_1", 10, 10);
    auto eye2 = recovered("CollageEyes_1", 50, 10);
    auto face = pick("CollageFaces_1", 400, 300);
    stage->pointerUp(onCanvas(400, 300));
    auto eye3 = pick("CollageEyes_1", 400, 300);
    stage->pointerUp(onCanvas(400, 300));
    // The face arrives third yet stands first, at the back; an eye picked after it still goes on
    // top.
    EXPECT_EQ(layer->children(),
              (std::vector<std::shared_ptr<display::DisplayObject>>{face, eye1, eye2, eye3}));
}

TEST_F(CollageLayerTest, APickedPartFollowsTheFingerAndIsRecordedOnRelease) {
    auto eye = pick("CollageEyes_1", 100, 100);
    stage->pointerMove(onCanvas(150, 120));
    EXPECT_EQ(at(*eye), (display::Point{150 - 14.5, 120 - 7.25}));
    EXPECT_TRUE(history.empty());
    // No move leads to this point, so the release itself has to carry the part the last stretch
    // before the step is recorded.
    stage->pointerUp(onCanvas(200, 200));
    EXPECT_EQ(at(*eye), (display::Point{200 - 14.5, 200 - 7.25}));
    EXPECT_EQ(history, (std::vector<std::string>{HistoryEvent::TypeShapeAddStep}));

    // A part let go where it arrived is recorded all the same.
    pick("CollageEyes_1", 300, 300);
    stage->pointerUp(onCanvas(300, 300));
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Add shape");

    // After the drop the finger no longer moves it.
    stage->pointerMove(onCanvas(500, 500));
    EXPECT_EQ(at(*eye), (display::Point{200 - 14.5, 200 - 7.25}));
}

TEST_F(CollageLayerTest, DraggingIsHeldWithinTheLimits) {
    // An eye of 20 x 10 at (300, 300): x from -18 to 796, y from -9 to 598.
    struct Case {
        const char* towards;
        display::Point to;
        display::Point placed;
    };
    // The finger grips the eye 5 units in from its corner, so a drag to 405 puts the corner at
    // 400. At the limits a strip stays inside the area: 2 units wide at the left, 4 at the right,
    // 1 high at the top and 2 at the bottom.
    const Case cases[] = {
        {"far left", {-1000, 305}, {-18, 300}}, {"far up", {305, -1000}, {300, -9}},
        {"far right", {5000, 305}, {796, 300}}, {"far down", {305, 5000}, {300, 598}},
        {"inside", {405, 405}, {400, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.towards);
        auto eye = recovered("CollageEyes_1", 300, 300);
        drag(onCanvas(305, 305), onCanvas(c.to.x, c.to.y));
        EXPECT_EQ(at(*eye), c.placed);
        layer->removeChild(*eye);
    }
}

TEST_F(CollageLayerTest, MovesAreRecordedOnlyWhenThePartEndsElsewhere) {
    auto eye = recovered("CollageEyes_1", 300, 300);
    drag(onCanvas(305, 305), onCanvas(405, 305));
    ASSERT_EQ(history, (std::vector<std::string>{HistoryEvent::TypeShapeMoveStep}));

    // Away and back again, or a press without movement: nothing.
    stage->pointerDown(onCanvas(405, 305));
    // The eye goes from (400, 300) to (495, 495) and the release brings it back, so where it has
    // been in between must not count.
    stage->pointerMove(onCanvas(500, 500));
    stage->pointerUp(onCanvas(405, 305));
    tap(onCanvas(405, 305));
    EXPECT_EQ(history.size(), 1u);

    canvas->state()->stepBack();
    EXPECT_EQ(at(*eye), (display::Point{300, 300}));
    EXPECT_EQ(eye->parent(), layer.get());
}

TEST_F(CollageLayerTest, UndoingAnAdditionTakesThePartOut) {
    auto eye = pick("CollageEyes_1", 100, 100);
    stage->pointerUp(onCanvas(100, 100));
    canvas->state()->stepBack();
    EXPECT_EQ(eye->parent(), nullptr);
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_FALSE(canvas->state()->dirty());
}

TEST_F(CollageLayerTest, APickedPartBecomesSelectableOnlyAfterItsPress) {
    auto eye = pick("CollageEyes_1", 100, 100);
    advance(600);  // the picking press itself held long
    stage->pointerUp(onCanvas(100, 100));
    EXPECT_TRUE(layer->selections().empty());

    // This press is as long as the first, so the length alone does not decide; it has to be a new
    // press.
    hold(onCanvas(100, 100), 600);
    EXPECT_EQ(layer->selections(), (std::vector<std::shared_ptr<display::MovieClip>>{eye}));
}

TEST_F(CollageLayerTest, RecoveredPartsAreDraggableAndSelectableAtOnceAndRecordNothing) {
    auto face = recovered("CollageFaces_1", 0, 0);
    auto eye = recovered("CollageEyes_1", 300, 300);
    EXPECT_EQ(layer->children(), (std::vector<std::shared_ptr<display::DisplayObject>>{face, eye}));
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(canvas->state()->dirty());

    hold(onCanvas(305, 305), 600);
    EXPECT_EQ(layer->selections().size(), 1u);
    drag(onCanvas(305, 305), onCanvas(355, 305));
    EXPECT_EQ(eye->x(), 350);
    // Selecting left no step of its own; the drag's is the only one.
    EXPECT_EQ(history, (std::vector<std::string>{HistoryEvent::TypeShapeMoveStep}));
    // A selected part can be dragged and stays selected.
    EXPECT_EQ(layer->selections().size(), 1u);
}

}  // namespace
}  // namespace smudge::testing
