/*
 * Drives AbstractDrawingLayer with a brush that leaves one dab per press, and checks strokes,
 * background pictures, stepping back and disposal. A tap on the stage reaches the layer through
 * its canvas, paints into the drawing bitmap and, once a colour is chosen, adds one event to the
 * fixture's history. Results are read in two places: the drawing bitmap itself, and the rendered
 * stage where background layer, picture and strokes lie over one another. Copies of the drawing
 * are written in the background, so tests settle before they count cache files.
 */
#include "smudge/canvas/AbstractDrawingLayer.h"

#include "smudge/canvas/DrawingFixture.h"
#include "smudge/canvas/model/steps/DrawingStep.h"

#include <stdexcept>

namespace smudge::testing {
namespace {

// A brush of the simplest kind: one red dab of the standard tip under the press.
class DabLayer final : public AbstractDrawingLayer {
public:
    // The scale is set before the shape is asked for because the tip's size follows it: 36 x 40 at
    // scale 1, 18 x 20 at 0.5. It stays set on the layer afterwards.
    std::shared_ptr<display::Shape> tip(double scale) {
        brushScale = scale;
        return getBrushShape(0x123456);
    }

protected:
    void startBrush(display::PointerEvent& press) override {
        AbstractDrawingLayer::startBrush(press);
        // The press arrives in stage coordinates while the bitmap has its own. The tip is drawn
        // around its origin, so moving it by the converted point centres the dab under the press.
        const display::Point at = currentDrawingBitmap->globalToLocal(press.stagePoint());
        const auto placement = display::Matrix::translation(at.x, at.y);
        draw(*getBrushShape(brushColor), &placement);
    }
};

class AbstractDrawingLayerTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        layer = makeDrawingCanvas<DabLayer>();
    }

    // Reads the drawing alone, as ARGB: 0 means no stroke there, whatever picture lies below. The
    // fixture's pixel() reads the rendered stage instead and drops the alpha.
    std::uint32_t drawn(double x, double y) const {
        return layer->currentDrawingBitmapData()->getPixel32(int(x), int(y));
    }

    std::shared_ptr<DabLayer> layer;
};

TEST_F(AbstractDrawingLayerTest, AfterInitTheDrawingIsEmptyAndTheBrushOff) {
    EXPECT_TRUE(layer->hasBitmap());
    EXPECT_EQ(layer->backgroundBitmapData(), nullptr);
    const auto& drawing = *layer->currentDrawingBitmapData();
    EXPECT_EQ(drawing.width(), 800);
    EXPECT_EQ(drawing.height(), 600);
    EXPECT_EQ(paintedPixels(drawing), 0u);
    EXPECT_FALSE(layer->brushActivated());

    // The inner catch checks the message and throws again, since EXPECT_THROW checks only the type
    // and would fail if the exception ended here.
    EXPECT_THROW(
        {
            try {
                layer->init();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "This drawing layer has been already initialized");
                throw;
            }
        },
        std::logic_error);
    // Compares addresses, not contents: the refused second init must leave the very same bitmap in
    // place.
    EXPECT_EQ(&*layer->currentDrawingBitmapData(), &drawing);
}

TEST_F(AbstractDrawingLayerTest, TheDrawingIsTheScaledAreaCutToWholePixels) {
    // 801 / 2 = 400.5 and 603 / 2 = 301.5, so cutting gives 400 x 301 where rounding would give
    // 401 x 302.
    auto scaled = makeDrawingCanvas<DabLayer>(2, 801, 603);
    EXPECT_EQ(scaled->currentDrawingBitmapData()->width(), 400);
    EXPECT_EQ(scaled->currentDrawingBitmapData()->height(), 301);
}

TEST_F(AbstractDrawingLayerTest, OnlyAChosenColourSwitchesTheBrushOn) {
    tap(onCanvas(100, 100));
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(drawn(100, 100), 0u);

    // 0 is black, a colour like any other.
    layer->setBrushColor(0x000000);
    EXPECT_TRUE(layer->brushActivated());
    tap(onCanvas(100, 100));
    EXPECT_EQ(history, (std::vector<std::string>{HistoryEvent::TypeDrawingStep}));
    EXPECT_EQ(drawn(100, 100), 0xFF000000);
    EXPECT_EQ(tracker->events.back(), "Canvas/Edit canvas/Draw");

    // Choosing again never doubles the listeners: still one step a stroke.
    layer->setBrushColor(0xFF0000);
    layer->setEnabled(true);
    tap(onCanvas(300, 300));
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(drawn(300, 300), 0xFFFF0000);

    // The colour is still set here, so this shows that disabling alone stops the strokes.
    layer->setEnabled(false);
    tap(onCanvas(500, 300));
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(drawn(500, 300), 0u);
}

TEST_F(AbstractDrawingLayerTest, TheBrushTipIsAnUprightEllipseAroundItsOrigin) {
    struct Case {
        double scale;
        display::Rect bounds;
    };
    for (const Case& c : {Case{1, {-18, -20, 36, 40}}, Case{0.5, {-9, -10, 18, 20}}}) {
        SCOPED_TRACE(c.scale);
        auto tip = layer->tip(c.scale);
        EXPECT_EQ(tip->getBounds(tip.get()), c.bounds);
        // With its centre at (20, 20) the full-size tip covers x 2 to 38 and y 0 to 40, so it fits
        // this bitmap whole.
        display::BitmapData dab(40, 40, true, 0);
        const auto centre = display::Matrix::translation(20, 20);
        dab.draw(*tip, &centre);
        EXPECT_EQ(dab.getPixel32(20, 20), 0xFF123456);
    }
}

TEST_F(AbstractDrawingLayerTest, APictureSetBeforeInitIsShownByInitWithoutAStep) {
    // The fixture's layer is already initialized, so a canvas is built by hand to set the picture
    // before init.
    canvas->dispose();
    canvas = std::make_shared<Canvas>(800, 600);
    canvas->setPosition(CanvasLeft, CanvasTop);
    auto fresh = std::make_shared<DabLayer>();
    auto picture = filled(800, 600, 0xFF0000FF);
    fresh->setBackgroundBitmapData(picture);
    canvas->addLayer(std::make_shared<BackgroundLayer>(Beige)).addLayer(fresh).init();
    root->addChild(canvas);
    EXPECT_EQ(fresh->backgroundBitmapData(), picture);
    // This canvas is added without attach(), so history hears nothing from it and the canvas state
    // is asked instead.
    EXPECT_FALSE(canvas->state()->dirty());
    EXPECT_EQ(pixel(onCanvas(10, 10)), 0x0000FFu);
}

TEST_F(AbstractDrawingLayerTest, ANewPictureWithRecordClearsTheStrokesAndStepsBackToNothing) {
    layer->setBrushColor(0xFF0000);
    tap(onCanvas(100, 100));
    settle();
    auto photo = filled(800, 600, 0xFF00FF00);
    layer->setBackgroundBitmapData(photo);
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(paintedPixels(*layer->currentDrawingBitmapData()), 0u);
    EXPECT_EQ(pixel(onCanvas(100, 100)), 0x00FF00u);

    // Undoes only the picture's step. The stroke it cleared does not return, so the beige
    // background shows again.
    canvas->state()->stepBack();
    EXPECT_EQ(layer->backgroundBitmapData(), nullptr);
    EXPECT_TRUE(photo->disposed());
    EXPECT_EQ(paintedPixels(*layer->currentDrawingBitmapData()), 0u);
    EXPECT_EQ(pixel(onCanvas(100, 100)), Beige);
}

TEST_F(AbstractDrawingLayerTest, APictureWithoutRecordKeepsTheStrokesAboveIt) {
    layer->setBrushColor(0xFF0000);
    tap(onCanvas(100, 100));
    auto first = filled(800, 600, 0xFF00FF00);
    layer->setBackgroundBitmapData(first, false);
    auto second = filled(800, 600, 0xFF0000FF);
    layer->setBackgroundBitmapData(second, false);
    // Without a record the replaced picture is disposed at once, and history still holds only the
    // stroke.
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(pixel(onCanvas(100, 100)), 0xFF0000u);
    EXPECT_EQ(pixel(onCanvas(400, 400)), 0x0000FFu);

    // A restored drawing goes on top as well.
    auto restored = filled(800, 600, 0x00000000);
    restored->setPixel32(400, 400, 0xFFFFFF00);
    layer->resetDrawingBitmap(restored);
    EXPECT_EQ(pixel(onCanvas(400, 400)), 0xFFFF00u);
    // The restored drawing replaces the strokes rather than adding to them: the red dab is gone
    // and the blue picture shows through.
    EXPECT_EQ(pixel(onCanvas(100, 100)), 0x0000FFu);
}

TEST_F(AbstractDrawingLayerTest, SteppingBackAStrokeBringsBackTheDrawingBeforeIt) {
    layer->setBrushColor(0xFF0000);
    tap(onCanvas(100, 100));
    settle();
    layer->setBrushColor(0x0000FF);
    // Painted over the red dab on purpose: stepping back must bring red back here, not just clear
    // the pixels.
    tap(onCanvas(100, 100));
    tap(onCanvas(400, 300));
    settle();
    EXPECT_EQ(cacheFiles().size(), 3u);

    canvas->state()->stepBack();
    EXPECT_EQ(drawn(100, 100), 0xFF0000FF);
    EXPECT_EQ(drawn(400, 300), 0u);
    canvas->state()->stepBack();
    EXPECT_EQ(drawn(100, 100), 0xFFFF0000);
    canvas->state()->stepBack();
    EXPECT_EQ(paintedPixels(*layer->currentDrawingBitmapData()), 0u);
    // Each stroke now also keeps what it painted, for a step forward, until a new picture.
    settle();
    EXPECT_EQ(cacheFiles().size(), 6u);
    canvas->reset();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(AbstractDrawingLayerTest, SteppingBackWorksAtOnceWhileTheCopiesWaitForASlowDisk) {
    holdWrites();
    const std::uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (auto color : colors) {
        layer->setBrushColor(color);
        tap(onCanvas(100, 100));
    }
    // No copy is on disk yet, so the steps back below cannot be relying on files.
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_EQ(drawn(100, 100), 0xFF0000FF);

    canvas->state()->stepBack();
    EXPECT_EQ(drawn(100, 100), 0xFF00FF00);
    canvas->state()->stepBack();
    EXPECT_EQ(drawn(100, 100), 0xFFFF0000);
    canvas->state()->stepBack();
    EXPECT_EQ(paintedPixels(*layer->currentDrawingBitmapData()), 0u);
    EXPECT_FALSE(canvas->state()->dirty());

    // A new picture lets the steps go; the copies that land afterwards go too.
    canvas->reset();
    settle();
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(AbstractDrawingLayerTest, DisposeReleasesEveryBuffer) {
    auto photo = filled(800, 600, 0xFF00FF00);
    layer->setBackgroundBitmapData(photo, false);
    // Held here so that the buffer can still be asked about after the layer has let it go.
    auto drawing = layer->currentDrawingBitmapData();
    // Disposes the canvas, not the layer, so the test also covers the canvas passing the call on.
    canvas->dispose();
    EXPECT_TRUE(photo->disposed());
    EXPECT_TRUE(drawing->disposed());
    EXPECT_FALSE(layer->hasBitmap());
    EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace
}  // namespace smudge::testing
