/*
 * Checks the background's colour both as the layer reports it and as it is drawn, together with
 * the history steps that changes leave. The reported value switches at once while the drawn one
 * fades, so the tests move the clock before reading a changed pixel. A listener on each freshly
 * built canvas notes the old colour of every recorded step, the one an undo would return to.
 */
#include "smudge/canvas/BackgroundLayer.h"

#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/model/steps/BackgroundStep.h"

namespace smudge::testing {
namespace {

class BackgroundLayerTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        build();
    }

    // A fresh canvas whose background has never been changed.
    void build() {
        // makeCanvas overwrites `canvas`, so on a repeated call the previous one has to leave the
        // stage first, while it can still be reached.
        if (canvas) {
            canvas->dispose();
            root->removeChild(*canvas);
        }
        makeCanvas();
        oldColors.clear();
        canvas->addEventListener(HistoryEvent::TypeBackgroundStep, [this](display::Event& e) {
            auto step = std::dynamic_pointer_cast<BackgroundStep>(static_cast<HistoryEvent&>(e).step());
            // A failed assertion leaves just this lambda; the missing entry then shows in the size
            // check of the table test.
            ASSERT_NE(step, nullptr);
            oldColors.push_back(step->oldColor());
        });
    }

    std::uint32_t shown() { return pixel(onCanvas(400, 300)); }

    std::vector<std::uint32_t> oldColors;  // carried by each recorded change
};

TEST_F(BackgroundLayerTest, ShowsItsDefaultColourUntilAColourIsChosen) {
    EXPECT_EQ(background->currentBackgroundColor(), -1);
    EXPECT_EQ(shown(), 0xFFFFFFu);

    auto splatter = std::make_shared<Canvas>(800, 600);
    auto beige = std::make_shared<BackgroundLayer>(0xEAE4D6);
    splatter->addLayer(beige).init();
    root->addChild(splatter);
    // The second canvas gets no position, and (5, 5) lies outside the first, which starts at (100,
    // 100), so the beige comes from the new one.
    EXPECT_EQ(pixel({5, 5}), 0xEAE4D6u);
    splatter->dispose();
}

TEST_F(BackgroundLayerTest, EachChangeRecordsTheColourToReturnTo) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> picks;
        // 0xFFFFFFFF here is the unset value -1 read as unsigned.
        std::uint32_t returnTo;  // of the last pick
    };
    const Case cases[] = {
        {"first pick returns to unset", {0xFF0000}, 0xFFFFFFFF},
        {"later pick returns to the one before", {0xFF0000, 0x00FF00}, 0xFF0000},
        // A black that was chosen comes back as the default colour.
        {"pick after black returns to the default", {0x000000, 0x00FF00}, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        for (auto color : c.picks) background->setBackgroundColor(color);
        ASSERT_EQ(oldColors.size(), c.picks.size());
        EXPECT_EQ(oldColors.back(), c.returnTo);
        EXPECT_EQ(background->currentBackgroundColor(), static_cast<std::int32_t>(c.picks.back()));
    }
}

TEST_F(BackgroundLayerTest, ChangesFadeInAndStepBackToUnset) {
    background->setBackgroundColor(0xFF0000);
    advance(200);
    EXPECT_NE(shown(), 0xFF0000u);  // still fading
    advance(200);
    EXPECT_EQ(shown(), 0xFF0000u);
    background->setBackgroundColor(0x0000FF);
    advance(400);
    EXPECT_EQ(shown(), 0x0000FFu);

    canvas->state()->stepBack();
    advance(400);
    EXPECT_EQ(background->currentBackgroundColor(), 0xFF0000);
    EXPECT_EQ(shown(), 0xFF0000u);

    canvas->state()->stepBack();
    // Undoing the first change gives -1 again, not white, though white is what gets drawn.
    EXPECT_EQ(background->currentBackgroundColor(), -1);
    advance(400);
    EXPECT_EQ(shown(), 0xFFFFFFu);
    EXPECT_FALSE(canvas->state()->dirty());
}

TEST_F(BackgroundLayerTest, AChangeWithoutRecordIsNoStep) {
    background->setBackgroundColor(0x00FF00, false);
    advance(400);
    EXPECT_EQ(shown(), 0x00FF00u);
    EXPECT_EQ(background->currentBackgroundColor(), 0x00FF00);
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(canvas->state()->dirty());
}

TEST_F(BackgroundLayerTest, ResetRecordsAStepToTheDefaultColour) {
    background->setBackgroundColor(0x00FF00);
    history.clear();
    // A reset is a recorded change of its own: it sets white as a colour, 0xFFFFFF, and not the
    // unset -1 that looks the same.
    background->reset();
    EXPECT_EQ(history, (std::vector<std::string>{HistoryEvent::TypeBackgroundStep}));
    EXPECT_EQ(background->currentBackgroundColor(), 0xFFFFFF);
    advance(400);
    EXPECT_EQ(shown(), 0xFFFFFFu);
}

}  // namespace
}  // namespace smudge::testing
