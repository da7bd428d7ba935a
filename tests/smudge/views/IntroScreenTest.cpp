/*
 * Runs the intro screen frame by frame and checks how it starts, hands over to the home screen,
 * fits the device and leaves. Tests push the intro, keep the screen and its clip, and step frames
 * up to the clip's end label, which brings in the home screen. From there on time is advanced in
 * seconds to follow the transition, during which both screens are on the stack, until the intro is
 * dropped and the home screen is the root.
 */
#include "smudge/views/IntroScreen.h"

#include "smudge/views/HomeScreen.h"
#include "smudge/views/ViewsFixture.h"

namespace smudge::testing {
namespace {

// Keeps the intro alive after the navigator has let go of it, so its parent and children can still
// be inspected.
class IntroScreenTest : public ViewsFixture {
public:
    // Returns the animation clip, or null if the asset found isn't a movie clip.
    std::shared_ptr<display::MovieClip> pushIntro() {
        navigator()->push<IntroScreen>();
        intro = current<IntroScreen>();
        return std::dynamic_pointer_cast<display::MovieClip>(findAsset(*intro, "IntroOrvane"));
    }

    std::shared_ptr<IntroScreen> intro;
};

TEST_F(IntroScreenTest, PlaysOnceAndHandsOverToTheHomeScreenWhichBecomesTheRoot) {
    struct Case {
        bool debugBuild;
        int firstFrame;
    };
    // A debug build starts the clip at frame 100 instead of 2, which shortens the wait.
    for (const auto& c : {Case{false, 2}, Case{true, 100}}) {
        SCOPED_TRACE(c.debugBuild);
        start({.debugBuild = c.debugBuild});
        auto clip = pushIntro();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->currentFrame(), c.firstFrame);
        EXPECT_TRUE(clip->isPlaying());

        const int end = clip->frameOfLabel(IntroScreen::EndLabel);
        ASSERT_GT(end, c.firstFrame);
        // Stops one frame short of the label. With a label at 150 and a start at 2, 147 frames
        // lead to 149, and the single frame after that triggers the hand-over.
        frames(end - c.firstFrame - 1);
        EXPECT_EQ(current<IntroScreen>(), intro);
        frames(1);
        auto home = current<HomeScreen>();
        ASSERT_TRUE(home);
        EXPECT_EQ(navigator()->stack().size(), 2u);

        // Once the home screen has come in, the intro is gone from the stack and the layer.
        advance(1.4);
        EXPECT_EQ(navigator()->stack().size(), 1u);
        EXPECT_EQ(navigator()->currentScreen(), home);
        EXPECT_EQ(intro->parent(), nullptr);
        EXPECT_EQ(intro->numChildren(), 0);
    }
}

TEST_F(IntroScreenTest, TheAnimationCoversTheWholeDeviceAndIsCentred) {
    struct Case {
        int width, height;
        double dpi;
    };
    for (const auto& c : {Case{1024, 768, 132}, Case{1280, 800, 213}, Case{960, 640, 326}}) {
        SCOPED_TRACE(c.width);
        start({.width = c.width, .height = c.height, .dpi = c.dpi});
        auto clip = pushIntro();
        // Placed by its resting frame.
        clip->gotoAndStop(1);
        const auto own = clip->localBounds();
        // The larger ratio makes the clip cover the device. A 1024 by 768 clip on 1280 by 800 gets
        // max(1.25, 1.04) = 1.25 and is 960 high, 80 too much at top and bottom.
        const double scale = std::max(c.width / own.width, c.height / own.height);
        EXPECT_DOUBLE_EQ(clip->scaleX(), scale);
        EXPECT_DOUBLE_EQ(clip->scaleY(), scale);
        // One axis fits exactly, the other overflows the device equally on both sides.
        auto bounds = clip->getBounds(stage.get());
        EXPECT_NEAR(bounds.x + bounds.width / 2, c.width / 2.0, 1e-9);
        EXPECT_NEAR(bounds.y + bounds.height / 2, c.height / 2.0, 1e-9);
        EXPECT_GE(bounds.width, c.width - 1e-9);
        EXPECT_GE(bounds.height, c.height - 1e-9);
    }
}

TEST_F(IntroScreenTest, LeavingThrowsTheAnimationOutToTheLeft) {
    auto clip = pushIntro();
    int hidden = 0;
    intro->hidden().subscribe([&] { ++hidden; });
    // The clip stands on frame 2 after the push, so this many frames end exactly on the label.
    frames(clip->frameOfLabel(IntroScreen::EndLabel) - 2);
    ASSERT_TRUE(current<HomeScreen>());
    // Read before the clip moves, as the exit ends at minus this width.
    const double width = clip->width();

    // A back ease: it draws back a little before it goes.
    advance(0.1);
    EXPECT_GT(clip->x(), 0);
    EXPECT_TRUE(clip->cacheAsBitmap());
    // The exit lasts 0.6 seconds: at 0.55 the hidden signal is still due, and 0.05 later it has
    // come once and the bitmap cache is off.
    advance(0.45);
    EXPECT_EQ(hidden, 0);
    advance(0.05);
    EXPECT_DOUBLE_EQ(clip->x(), -width);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(clip->cacheAsBitmap());
}

TEST_F(IntroScreenTest, TheBackKeyDoesNothingInTheApp) {
    auto clip = pushIntro();
    frames(10);
    stage->keyDown(display::Key::Back);
    EXPECT_EQ(current<IntroScreen>(), intro);
    EXPECT_TRUE(clip->isPlaying());

    // The clip is at frame 12 by now, so this many frames pass the label with some to spare.
    frames(clip->frameOfLabel(IntroScreen::EndLabel));
    advance(1.2);
    auto home = current<HomeScreen>();
    ASSERT_TRUE(home);
    // The home screen is the root here, and the key leaves it in place too.
    stage->keyDown(display::Key::Back);
    advance(1);
    EXPECT_EQ(navigator()->currentScreen(), home);
    EXPECT_EQ(navigator()->stack().size(), 1u);
}

}  // namespace
}  // namespace smudge::testing
