/*
 * Takes screens through create, show, hide and dispose, and sends a tap through the toolbar to the
 * screen that owns it. The first two tests call the screen directly, without pushing it on the
 * navigator, and move time on with advance, so they can look at a movement at its start, half way
 * and at its end. The last one goes through Kestrel::navigator() and taps at a stage position.
 * ScreenA supplies a plain screen, while Tapped adds content, a bar item and a record of the
 * actions it was told of.
 */
#include "kestrel/navigation/ViewScreen.h"

#include "kestrel/ShellFixture.h"
#include "kestrel/navigation/Navigator.h"
#include "kestrel/navigation/ScreenProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace test;

// A screen with content of its own and an item on its bar.
class Tapped final : public ViewScreen {
public:
    void create() override {
        // The base goes first: the bar used below belongs to it, and after a dispose there is none
        // until create has run again.
        ViewScreen::create();
        auto item = std::make_shared<display::Sprite>();
        item->graphics().beginFill(0xFFFFFF);
        // The square spans -20 to 20 vertically, so its centre is (20, 0) in its own coordinates;
        // the tap test aims there.
        item->graphics().drawRect(0, -20, 40, 40);
        navigationToolbar()->addToLeft(item, "home");
        addChildren(std::vector<std::shared_ptr<display::DisplayObject>>{
            std::make_shared<display::Sprite>(), std::make_shared<display::Sprite>()});
    }
    std::vector<std::string> actions;

protected:
    void onNavigationToolbarAction(const std::string& id) override { actions.push_back(id); }
};

using ViewScreenTest = ShellFixture;

TEST_F(ViewScreenTest, CreatedAgainAfterDisposeItStartsAfresh) {
    auto screen = std::make_shared<Tapped>();
    screen->create();
    // Holding the old bar keeps its address taken, so the later comparison cannot find a new bar
    // at the same place in memory.
    auto firstBar = screen->navigationToolbar();
    int heardByOld = 0;
    screen->shown().subscribe([&] { ++heardByOld; });
    // Just the two sprites count: the bar exists by now but is not yet a child. After a push it is
    // the last child, as the bar test shows.
    EXPECT_EQ(screen->numChildren(), 2);
    EXPECT_TRUE(screen->historyEnabled());

    screen->dispose();
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_EQ(screen->navigationToolbar(), nullptr);
    // A disposed screen refuses to hand out its signal instead of returning one that would never
    // fire, and a second dispose is an error too.
    EXPECT_THROW(screen->shown(), std::logic_error);
    EXPECT_THROW(screen->dispose(), std::logic_error);

    screen->create();
    int heardByNew = 0;
    screen->shown().subscribe([&] { ++heardByNew; });
    EXPECT_NE(screen->navigationToolbar(), firstBar);
    EXPECT_EQ(screen->numChildren(), 2);
    screen->show(Navigator::PushAction);
    advance(Navigator::TransitionDuration);
    // The subscription made before dispose must not survive into the second life, even though it
    // is the same object.
    EXPECT_EQ(heardByOld, 0);
    EXPECT_EQ(heardByNew, 1);
}

TEST_F(ViewScreenTest, DefaultMovements) {
    const double w = 1024, h = 768;
    struct Case {
        const char* what;
        bool show;
        const char* action;
        display::Point before;  // where the screen stands when the movement is asked for
        display::Point start;   // where it is at once
        display::Point end;
        bool signals;
    };
    // Sideways movements cover the full width and modal ones the full height. A screen covered by
    // a modal rises by a fifth of the height, 768 / 5 = 153.6, and starts from there when the
    // modal goes. An unknown action shows like a push, but on hide it neither moves the screen nor
    // signals.
    const Case cases[] = {
        {"push in", true, Navigator::PushAction, {0, 0}, {w, 0}, {0, 0}, true},
        {"push out", false, Navigator::PushAction, {0, 0}, {0, 0}, {-w, 0}, true},
        {"pop in", true, Navigator::PopAction, {-w, 0}, {-w, 0}, {0, 0}, true},
        {"pop out", false, Navigator::PopAction, {0, 0}, {0, 0}, {w, 0}, true},
        {"modal in", true, Navigator::PushModalAction, {0, 0}, {0, h}, {0, 0}, true},
        {"covered by a modal", false, Navigator::PushModalAction, {0, 0}, {0, 0}, {0, -153.6}, true},
        {"back from a modal", true, Navigator::PopModalAction, {0, -153.6}, {0, -153.6}, {0, 0}, true},
        {"modal out", false, Navigator::PopModalAction, {0, 0}, {0, 0}, {0, h}, true},
        {"unknown in", true, "sideways", {0, 0}, {w, 0}, {0, 0}, true},
        {"unknown out", false, "sideways", {0, 0}, {0, 0}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = std::make_shared<ScreenA>();
        screen->create();
        screen->setPosition(c.before.x, c.before.y);
        int signalled = 0;
        (c.show ? screen->shown() : screen->hidden()).subscribe([&] { ++signalled; });
        if (c.show)
            screen->show(c.action);
        else
            screen->hide(c.action);
        // No time has passed yet, so show or hide itself must have put the screen at its start.
        EXPECT_NEAR(screen->x(), c.start.x, 1e-9);
        EXPECT_NEAR(screen->y(), c.start.y, 1e-9);
        // Only a screen on its way out is cached as a bitmap, and only while it moves; the unknown
        // hide starts no movement and so no caching.
        EXPECT_EQ(screen->cacheAsBitmap(), !c.show && c.signals);
        advance(Navigator::TransitionDuration / 2);
        // Half way is too early: the signal belongs to the end of the movement.
        EXPECT_EQ(signalled, 0);
        advance(Navigator::TransitionDuration / 2);
        EXPECT_NEAR(screen->x(), c.end.x, 1e-9);
        EXPECT_NEAR(screen->y(), c.end.y, 1e-9);
        EXPECT_EQ(signalled, c.signals ? 1 : 0);
        EXPECT_FALSE(screen->cacheAsBitmap());
    }
}

TEST_F(ViewScreenTest, BarTapsReachTheScreenOnceBuilt) {
    Kestrel::navigator()->push<Tapped>();
    advance(Navigator::TransitionDuration);
    auto screen = std::dynamic_pointer_cast<Tapped>(Kestrel::navigator()->currentScreen());
    ASSERT_TRUE(screen);
    // The bar lies over the content that create made.
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1),
              std::dynamic_pointer_cast<display::DisplayObject>(screen->navigationToolbar()));
    auto item = screen->navigationToolbar()->getItem("home");
    // Going from the item's own centre to stage coordinates keeps the tap on the item wherever the
    // bar places it.
    auto where = item->localToGlobal({item->getBounds(item.get()).center()});
    tap(where.x, where.y);
    EXPECT_EQ(screen->actions, (std::vector<std::string>{"home"}));
}

}  // namespace
}  // namespace kestrel
