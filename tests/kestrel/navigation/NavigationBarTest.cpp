/*
 * Checks the layout, item bookkeeping and life cycle of a navigation bar, mostly against exact
 * pixel spans. The fixture puts a screen under the root and hands it to a bar through setParent; a
 * test then configures the bar, calls build() and measures the items in their parent's
 * coordinates. With the fixture's default measurements the bar is 1024 wide and 60 high, so an
 * item of natural height 40 is scaled by 1.5. Items can be added or removed on either side of
 * build(), and after it a change moves the remaining items at once.
 */
#include "kestrel/navigation/NavigationBar.h"

#include "display/FitArea.h"
#include "kestrel/ShellFixture.h"
#include "kestrel/navigation/ScreenProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace test;

// A drawn item of the given natural size, its origin on its left edge and vertical centre.
std::shared_ptr<display::Sprite> item(double width, double height) {
    auto s = std::make_shared<display::Sprite>();
    s->graphics().beginFill(0x808080);
    // The rectangle runs from -height / 2 to height / 2, so an item centred in a 60 high bar has y
    // 30 whatever its natural size.
    s->graphics().drawRect(0, -height / 2, width, height);
    s->graphics().endFill();
    return s;
}

// The edges come from the drawn bounds, but y is the position of the object's origin, not the top
// of its bounds.
struct Span {
    double left, right, y, height;
};

// Bounds are taken in the parent's coordinates, so the scaling shows up in the result: item(80,
// 40) in a 60 high bar measures 120 by 60.
Span spanOf(const display::DisplayObject& object) {
    auto bounds = object.getBounds(object.parent());
    return {bounds.x, bounds.right(), object.y(), bounds.height};
}

class NavigationBarTest : public ShellFixture {
protected:
    // Runs before each test, so every test starts with a new bar that has a parent but is not
    // built yet.
    void SetUp() override {
        ShellFixture::SetUp();
        screen = std::make_shared<ScreenA>();
        root->addChild(screen);
        bar = std::make_shared<NavigationBar>();
        bar->setParent(screen);
    }

    // The spans come from scaled doubles, hence the small tolerance instead of exact equality.
    void expectSpan(const std::shared_ptr<display::Sprite>& object, Span expected) {
        auto span = spanOf(*object);
        EXPECT_NEAR(span.left, expected.left, 1e-9);
        EXPECT_NEAR(span.right, expected.right, 1e-9);
        EXPECT_NEAR(span.y, expected.y, 1e-9);
        EXPECT_NEAR(span.height, expected.height, 1e-9);
    }

    std::shared_ptr<ScreenA> screen;
    std::shared_ptr<NavigationBar> bar;
};

// The item added last stands outermost. At scale 1.5 second is 120 wide and ends at 1024 - 30 =
// 994, so it starts at 874; first is 60 wide and ends one margin of 50 further left, at 824.
TEST_F(NavigationBarTest, RightItemsEndAtTheRightEdgeScaledToTheBar) {
    auto first = item(40, 40);
    auto second = item(80, 40);
    bar->setHorizontalPadding(30).setItemMargin(50).addToRight(first, "first").addToRight(second, "second");
    bar->build();
    EXPECT_EQ(bar->parent(), screen.get());
    EXPECT_EQ(bar->barHeight(), 60);
    expectSpan(second, {874, 994, 30, 60});
    expectSpan(first, {764, 824, 30, 60});
}

TEST_F(NavigationBarTest, ItemsAddedAndRemovedAfterBuildMoveTheOthers) {
    auto home = item(40, 40);
    auto add = item(40, 40);
    auto gallery = item(40, 40);
    bar->setHorizontalPadding(30).setItemMargin(50);
    bar->addToLeft(home, "home").addToRight(add, "startNew").addToRight(gallery, "gallery");
    bar->build();
    expectSpan(home, {30, 90, 30, 60});
    expectSpan(gallery, {934, 994, 30, 60});
    expectSpan(add, {824, 884, 30, 60});

    // A right item added later takes the outer place and pushes the others inwards by its scaled
    // width plus the margin, 120 + 50 = 170: gallery goes from 934 to 764.
    auto stepBack = item(80, 40);
    bar->addToRight(stepBack, "stepBack");
    EXPECT_EQ(bar->getChildIndex(*stepBack), bar->numChildren() - 1);
    expectSpan(stepBack, {874, 994, 30, 60});
    expectSpan(gallery, {764, 824, 30, 60});
    expectSpan(add, {654, 714, 30, 60});

    bar->removeItem("stepBack");
    EXPECT_FALSE(bar->hasItem("stepBack"));
    EXPECT_EQ(stepBack->parent(), nullptr);
    expectSpan(gallery, {934, 994, 30, 60});
    expectSpan(add, {824, 884, 30, 60});

    // Natural height 10 is scaled by 6, so the width becomes 120. It starts at 90 + 50 = 140
    // behind home, and moves to the padding at 30 once home is gone.
    auto second = item(20, 10);
    bar->addToLeft(second, "second");
    expectSpan(second, {140, 260, 30, 60});
    bar->removeItem("home");
    expectSpan(second, {30, 150, 30, 60});
}

// Left, right and title items share one set of ids. A refused call throws std::invalid_argument
// and leaves the children as they were.
TEST_F(NavigationBarTest, IdsAreUniqueAndMustExistToBeRemoved) {
    bar->addTitleView(item(100, 20)).addToLeft(item(40, 40), "home").addToRight(item(40, 40), "gallery");
    bar->build();
    const int children = bar->numChildren();
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string error;
    };
    // The texts are compared exactly, and they differ by side: addToRight puts the id in quotes,
    // addToLeft and removeItem do not.
    const Case cases[] = {
        {"left twice", [&] { bar->addToLeft(item(40, 40), "home"); },
         "The item with id home has already been added"},
        {"left over a right id", [&] { bar->addToLeft(item(40, 40), "gallery"); },
         "The item with id gallery has already been added"},
        {"right twice", [&] { bar->addToRight(item(40, 40), "gallery"); },
         "The item with id 'gallery' has already been added"},
        {"right over the title", [&] { bar->addToRight(item(40, 40), "title"); },
         "The item with id 'title' has already been added"},
        {"removing what is not there", [&] { bar->removeItem("stepBack"); },
         "The item with id stepBack does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_EQ(bar->numChildren(), children);
    }
}

// The title is scaled by 3 to a width of 600 and centred: (1024 - 600) / 2 = 212, ending at 812. A
// tap on it reports the id "title" through onAction.
TEST_F(NavigationBarTest, TitleIsCentredAndTappable) {
    auto first = item(100, 20);
    auto title = item(200, 20);
    std::vector<std::string> actions;
    bar->onAction().subscribe([&](const std::string& id) { actions.push_back(id); });
    bar->addTitleView(first).addTitleView(title);
    bar->build();
    // The first view keeps its id; only the last one stands in the bar.
    EXPECT_EQ(bar->getItem("title"), first);
    EXPECT_EQ(first->parent(), nullptr);
    expectSpan(title, {212, 812, 30, 60});

    tap(512, 30);
    EXPECT_EQ(actions, (std::vector<std::string>{"title"}));
}

// With colour 0 the item keeps an identity colour transform and the background area draws nothing;
// any other colour must reach both.
TEST_F(NavigationBarTest, TintAndBackgroundColourOfZeroMeanNone) {
    struct Case {
        std::uint32_t colour;
        bool filled;
    };
    for (const auto& c : {Case{0, false}, Case{0x3E3733, true}}) {
        auto own = std::make_shared<NavigationBar>();
        own->setParent(screen);
        auto home = item(40, 40);
        own->setTint(c.colour).setBackgroundColor(c.colour).addToLeft(home, "home");
        own->build();
        EXPECT_EQ(home->colorTransform().isIdentity(), !c.filled) << c.colour;
        if (c.filled) {
            EXPECT_EQ(home->colorTransform().color(), c.colour);
        }
        // The background area is the bar's first child, which puts it beneath the items.
        auto area = std::dynamic_pointer_cast<display::FitArea>(own->getChildAt(0));
        ASSERT_TRUE(area);
        EXPECT_EQ(area->graphics().empty(), !c.filled) << c.colour;
    }
}

// Unlike items, the background does not keep its proportions: 10 by 10 becomes 1024 by 80. The
// explicit height replaces the default of 60.
TEST_F(NavigationBarTest, BackgroundIsStretchedOverTheBar) {
    auto background = item(10, 10);
    bar->setExplicitHeight(80).setBackground(background);
    bar->build();
    auto bounds = background->getBounds(bar.get());
    EXPECT_EQ(bounds, (display::Rect{0, 0, 1024, 80}));
}

// Padding and margin are multiplied by the scale factor: 35 * 2 = 70 and 45 * 2 = 90. The bar is
// 120 high here, so home spans 70 to 190 and next starts at 190 + 90 = 280.
TEST_F(NavigationBarTest, DistancesAreFixedAtTheFirstLayout) {
    measureDevice(2048, 1536, 264);  // scale factor 2
    NavigationBar::DefaultHorizontalPadding = 35;
    NavigationBar::DefaultItemMargin = 45;
    auto home = item(40, 40);
    bar->addToLeft(home, "home");
    bar->build();
    expectSpan(home, {70, 190, 60, 120});

    // A bar that is already built keeps the distances it started with, so changing the defaults
    // affects neither the old item nor the new one.
    NavigationBar::DefaultHorizontalPadding = 100;
    NavigationBar::DefaultItemMargin = 100;
    auto next = item(40, 40);
    bar->addToLeft(next, "next");
    expectSpan(home, {70, 190, 60, 120});
    expectSpan(next, {280, 400, 60, 120});
}

// Without a parent build() does nothing and leaves built() false; a second build() on a built bar
// adds no further children.
TEST_F(NavigationBarTest, BuildsOnceAndOnlyWithAParent) {
    auto orphan = std::make_shared<NavigationBar>();
    orphan->addToLeft(item(40, 40), "home");
    orphan->build();
    EXPECT_FALSE(orphan->built());
    EXPECT_EQ(orphan->numChildren(), 0);

    bar->addToLeft(item(40, 40), "home");
    bar->build();
    const int children = bar->numChildren();
    bar->build();
    EXPECT_EQ(bar->numChildren(), children);
}

TEST_F(NavigationBarTest, DisposeDropsItemsAndListeners) {
    auto home = item(40, 40);
    int actions = 0;
    bar->onAction().subscribe([&](const std::string&) { ++actions; });
    bar->addToLeft(home, "home");
    bar->build();
    bar->dispose();
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_FALSE(bar->hasItem("home"));
    EXPECT_EQ(bar->onAction().subscriberCount(), 0u);
    // The click goes straight to the item, since after dispose() it no longer stands in the bar
    // and a tap on the stage could not show whether it still reports actions.
    display::PointerEvent click(display::EventType::Click, {40, 30});
    home->dispatchEvent(click);
    EXPECT_EQ(actions, 0);
}

}  // namespace
}  // namespace kestrel
