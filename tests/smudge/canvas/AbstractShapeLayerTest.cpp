/*
 * Plays touches on a collage layer over a clock that the tests move by hand, and checks what gets
 * selected, how it pulses, and what deletion, undo, reset and dispose leave behind. Set-up
 * subscribes to the selection signal: `reports` gathers its values and `selectedAt` the moment
 * that pulse checks count from, while the base fixture gathers history event types. Tests clear
 * those lists between phases, so that an expectation covers only what was done since.
 */
#include "smudge/canvas/AbstractShapeLayer.h"

#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/model/steps/ShapeDeleteStep.h"

namespace smudge::testing {
namespace {

using Clips = std::vector<std::shared_ptr<display::MovieClip>>;
using Children = std::vector<std::shared_ptr<display::DisplayObject>>;

// The shape layer's common behaviour, through the Collage mode's layer: four eyes in a row at
// x = 0, 100, 200, 300, each 20 x 10.
class AbstractShapeLayerTest : public CanvasFixture {
public:
    void SetUp() override {
        CanvasFixture::SetUp();
        makeCanvas();
        // Parts of a reopened picture put nothing in `history`, so the delete test can expect its
        // own step as the sole entry.
        for (int i = 0; i < 4; ++i) eyes.push_back(recovered("CollageEyes_1", 100.0 * i, 0));
        layer->selectionChanged.subscribe([this](bool selected) {
            reports.push_back(selected);
            // Gestures take time of their own before and after the moment of selection, so pulse
            // times are counted from the report and not from the gesture's start.
            if (selected) selectedAt = juggler().now();
        });
    }

    // The middle of a 20 x 10 eye: for i = 2 that is (210, 5) on the canvas and (310, 105) on the
    // stage.
    static display::Point centre(int i) { return onCanvas(100.0 * i + 10, 5); }
    void longPress(int i) { longPressAt(centre(i)); }
    void longPressAt(display::Point p) { hold(p, 600); }
    void clickBackground() { tap(onCanvas(400, 300)); }
    // A new eye picked and dropped at (500, 300), selectable once its press is over.
    std::shared_ptr<display::MovieClip> pickAndDrop() {
        stage->pointerDown(onCanvas(500, 300));
        auto eye = part("CollageEyes_1");
        layer->setShape(eye);
        stage->pointerUp(onCanvas(500, 300));
        advance(200);
        return eye;
    }
    // Lets the clock run until `ms` after the last selection.
    void sinceSelection(double ms) { advance(selectedAt + ms - juggler().now()); }

    static bool plain(const display::DisplayObject& shape) {
        return shape.alpha() == 1 && shape.colorTransform().isIdentity();
    }

    Clips eyes;
    std::vector<bool> reports;  // of selectionChanged
    double selectedAt = 0;
};

TEST_F(AbstractShapeLayerTest, ALongPressOrADoubleTapSelectsWithAGreenPulse) {
    struct Case {
        const char* gesture;
        int eye;
        void (AbstractShapeLayerTest::*select)(display::Point);
    };
    const Case cases[] = {
        {"long press", 1, &AbstractShapeLayerTest::longPressAt},
        {"double tap", 2, &AbstractShapeLayerTest::doubleTap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        reports.clear();
        (this->*c.select)(centre(c.eye));
        // The first case's eye stays selected during the second, so the newest selection is looked
        // for at the end of the list.
        ASSERT_EQ(layer->selections().back(), eyes[c.eye]);
        EXPECT_EQ(reports, std::vector<bool>{true});

        // Towards alpha 0.4 and green over 0.3 s, and back, without end.
        sinceSelection(300);
        // advance cuts its last frame to the time left, so the clock stands exactly at the turning
        // point and the tolerance need only absorb rounding.
        EXPECT_NEAR(eyes[c.eye]->alpha(), 0.4, 1e-9);
        EXPECT_EQ(eyes[c.eye]->colorTransform(), display::ColorTransform::tint(0x00FF00));
        sinceSelection(600);
        EXPECT_TRUE(plain(*eyes[c.eye]));
        // 900 = 600 + 300: the peak of the second round, which a pulse that ran once would not
        // reach.
        sinceSelection(900);
        EXPECT_NEAR(eyes[c.eye]->alpha(), 0.4, 1e-9);
    }
}

TEST_F(AbstractShapeLayerTest, SelectingAgainChangesNothing) {
    longPress(1);
    longPress(1);
    doubleTap(centre(1));
    EXPECT_EQ(layer->selections(), Clips{eyes[1]});
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST_F(AbstractShapeLayerTest, ABackgroundClickClearsTheWholeSelectionOnce) {
    clickBackground();
    EXPECT_TRUE(reports.empty());

    for (int i : {0, 2, 3}) longPress(i);
    EXPECT_EQ(reports, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(layer->selections(), (Clips{eyes[0], eyes[2], eyes[3]}));
    // 150 ms is partway to green. After a full round of 600 ms the last eye would look plain
    // anyway, and the check after the click would prove nothing for it.
    sinceSelection(150);

    clickBackground();
    EXPECT_EQ(reports, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(layer->selections().empty());
    for (const auto& eye : eyes) EXPECT_TRUE(plain(*eye));
    // The pulse is over for good.
    advance(1000);
    for (const auto& eye : eyes) EXPECT_TRUE(plain(*eye));
}

TEST_F(AbstractShapeLayerTest, DeletingTheShapesAtThreeAndZeroOfFourAndUndoing) {
    // Selected against the order of the children: on undo, putting eye 3 back first would aim at
    // index 3 in a list of two. Places must come back right whatever the order of selection.
    longPress(3);
    longPress(0);
    reports.clear();
    layer->removeSelectedShapes();

    EXPECT_EQ(history, std::vector<std::string>{HistoryEvent::TypeShapeDeleteStep});
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Delete shape");
    EXPECT_EQ(layer->children(), (Children{eyes[1], eyes[2]}));
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(layer->selections().empty());
    EXPECT_TRUE(plain(*eyes[0]));
    EXPECT_TRUE(plain(*eyes[3]));

    canvas->state()->stepBack();
    EXPECT_EQ(layer->children(), (Children{eyes[0], eyes[1], eyes[2], eyes[3]}));

    // They can be selected and dragged again, each by one set of recognisers and listeners.
    reports.clear();
    longPress(3);
    doubleTap(centre(0));
    EXPECT_EQ(reports, (std::vector<bool>{true, true}));
    history.clear();
    drag(centre(0), onCanvas(10, 200));
    // The eye is gripped at y = 5 and released at y = 200, so it moves by 195 from its start at 0.
    EXPECT_EQ(eyes[0]->y(), 195);
    EXPECT_EQ(history, std::vector<std::string>{HistoryEvent::TypeShapeMoveStep});
}

TEST_F(AbstractShapeLayerTest, DeletedShapesIgnoreGesturesAndDragsWhileDeleted) {
    longPress(1);
    layer->removeSelectedShapes();
    // Back in the tree by other means than the undo, it is still deaf.
    layer->addChild(eyes[1]);
    reports.clear();
    history.clear();
    longPress(1);
    doubleTap(centre(1));
    drag(centre(1), onCanvas(110, 200));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(eyes[1]->y(), 0);
}

TEST_F(AbstractShapeLayerTest, DeletingAShapeWhoseAdditionWasUndoneRecordsNothing) {
    auto eye = pickAndDrop();
    hold(onCanvas(500, 300), 600);
    longPress(2);
    ASSERT_EQ(layer->selections(), (Clips{eye, eyes[2]}));

    // The undone addition leaves the part selected.
    canvas->state()->stepBack();
    EXPECT_EQ(layer->selections(), (Clips{eye, eyes[2]}));

    history.clear();
    reports.clear();
    layer->removeSelectedShapes();
    // One step, for eye 2 alone: the eye whose addition was undone is no longer among the
    // children, so it is merely deselected and given back its plain look.
    EXPECT_EQ(history, std::vector<std::string>{HistoryEvent::TypeShapeDeleteStep});
    EXPECT_EQ(layer->children(), (Children{eyes[0], eyes[1], eyes[3]}));
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(plain(*eye));

    // With only such a part selected there is nothing to record.
    canvas->state()->stepBack();
    pickAndDrop();
    hold(onCanvas(500, 300), 600);
    // The deletion was already undone above, so this takes back the second addition and leaves its
    // eye the sole selection.
    canvas->state()->stepBack();
    history.clear();
    layer->removeSelectedShapes();
    EXPECT_TRUE(history.empty());
    EXPECT_TRUE(layer->selections().empty());
}

TEST_F(AbstractShapeLayerTest, ResetEmptiesTheLayerAndItsSelection) {
    longPress(0);
    longPress(1);
    reports.clear();
    canvas->reset();
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(layer->selections().empty());

    // Their recognisers went with them.
    layer->addChild(eyes[0]);
    longPress(0);
    // Still the one false from the reset; a recognised press would have added a true.
    EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(AbstractShapeLayerTest, DisposeEmptiesTheLayerAndTellsNoOne) {
    longPress(0);
    reports.clear();
    layer->dispose();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_TRUE(layer->selections().empty());
    EXPECT_EQ(layer->currentShape(), nullptr);
    EXPECT_EQ(layer->selectionChanged.subscriberCount(), 0u);
    // No expectation follows: the click only has to run through after the dispose without a crash.
    clickBackground();
}

}  // namespace
}  // namespace smudge::testing
