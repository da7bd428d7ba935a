/*
 * Drives the static Kestrel entry point through start, pause, resume and shutdown. ShellFixture
 * calls Kestrel::init on a root sprite, after which the tests reach the navigator and the services
 * through Kestrel and its locator. Transitions and delayed calls run on the main Juggler, which
 * moves only when a test calls advance, so a transition can be stopped halfway and examined.
 */
#include "kestrel/Kestrel.h"

#include "kestrel/ShellFixture.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/navigation/Navigator.h"
#include "kestrel/navigation/ScreenProbe.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestrel {
namespace {

using namespace test;

TEST(KestrelConstructionTest, IsNotMeantToBeInstantiated) {
    try {
        Kestrel kestrel;
        FAIL() << "constructed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Kestrel should not be instantiated. Use static members intead");
    }
}

using KestrelTest = ShellFixture;

TEST_F(KestrelTest, InitPutsTheScreensBeneathTheDialogsAndRegistersTheFramework) {
    // An assertion that ends the test, because the layer at index 0 is fetched below.
    ASSERT_EQ(root->numChildren(), 2);
    auto locator = Kestrel::locator();
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->GetService<INavigator>(), Kestrel::navigator());
    EXPECT_EQ(locator->GetService<IDialogService>(), locator->GetService<IDialogService>());
    // Every screen gets a bar of its own.
    EXPECT_NE(locator->GetService<INavigationToolbar>(), locator->GetService<INavigationToolbar>());

    Kestrel::navigator()->push<ScreenA>();
    // The navigator hands out its screen under another type, so a cast is needed to reach the
    // display parent.
    auto screen = std::dynamic_pointer_cast<display::DisplayObject>(Kestrel::navigator()->currentScreen());
    EXPECT_EQ(screen->parent(), root->getChildAt(0).get());
}

TEST_F(KestrelTest, DeactivationFreezesATransitionAndActivationLetsItFinish) {
    auto navigator = Kestrel::navigator();
    navigator->push<ScreenA>();
    // Runs the first push to its end, so that only the second transition is under way when the
    // pause comes.
    advance(Navigator::TransitionDuration);
    auto a = std::dynamic_pointer_cast<ScreenA>(navigator->currentScreen());
    navigator->push<ScreenB>();
    auto b = std::dynamic_pointer_cast<ScreenB>(navigator->currentScreen());
    advance(Navigator::TransitionDuration / 2);
    const double bx = b->x(), ax = a->x();
    ASSERT_GT(bx, 0);

    // Pausing twice must do no more than pausing once: the single resume below has to bring back
    // 40 frames per second and high quality.
    for (int twice = 0; twice < 2; ++twice) Kestrel::pause();
    EXPECT_EQ(stage->frameRate(), 0);
    EXPECT_EQ(stage->quality(), display::StageQuality::Low);
    // The clock itself still runs here, so unchanged positions show that the transition was held
    // and not just left without frames.
    advance(5);
    EXPECT_EQ(b->x(), bx);
    EXPECT_EQ(a->x(), ax);
    EXPECT_EQ(a->disposes, 0);
    EXPECT_FALSE(b->enabled());

    Kestrel::resume();
    EXPECT_EQ(stage->frameRate(), 40);
    EXPECT_EQ(stage->quality(), display::StageQuality::High);
    // Only the unpaused halves count towards the duration. The end of the transition is also what
    // disposes the covered screen and enables the new one.
    advance(Navigator::TransitionDuration / 2);
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(a->disposes, 1);
    EXPECT_TRUE(b->enabled());
}

// The app ending: every screen is released (the covered one too, which already was), the open
// dialog goes, and nothing is left waiting on the clock.
TEST_F(KestrelTest, ShutDownReleasesScreensAndDialogsAndTheLocator) {
    auto navigator = Kestrel::navigator();
    navigator->push<ScreenA>();
    advance(Navigator::TransitionDuration);
    auto a = std::dynamic_pointer_cast<ScreenA>(navigator->currentScreen());
    navigator->push<ScreenB>();
    advance(Navigator::TransitionDuration);
    auto b = std::dynamic_pointer_cast<ScreenB>(navigator->currentScreen());
    auto panel = std::make_shared<display::Sprite>();
    panel->graphics().beginFill(0xFFFFFF);
    panel->graphics().drawRect(0, 0, 100, 100);
    auto dialog = std::make_shared<Dialog>(panel, "adiós");
    bool closedLater = false;
    Kestrel::locator()->GetService<IDialogService>()->presentDialog(dialog);
    motion::Juggler::main().delayedCall(1, [&closedLater] { closedLater = true; });

    Kestrel::shutDown();
    EXPECT_EQ(b->disposes, 1);
    // The end of the second transition already disposed this screen once, so shutdown may bring
    // the count above 1.
    EXPECT_GE(a->disposes, 1);
    EXPECT_FALSE(dialog->view());
    auto screenLayer = std::dynamic_pointer_cast<display::DisplayObjectContainer>(root->getChildAt(0));
    EXPECT_EQ(screenLayer->numChildren(), 0);
    EXPECT_FALSE(Kestrel::locator());
    EXPECT_FALSE(Kestrel::navigator());
    // Goes past the one-second delay, so the call would have fired had shutdown left it on the
    // clock.
    advance(2);
    EXPECT_FALSE(closedLater);
}

}  // namespace
}  // namespace kestrel
