/*
 * Drives a navigator through pushes, modal pushes, pops and the back key, and checks when screens
 * are created, shown, enabled, disposed and reported. The screens are probes that record their
 * calls in counters and lists such as creates, disposes, shows and hides. A navigation has two
 * halves: the call itself starts the transition and notifies onNavigatedTo, and advancing by
 * TransitionDuration finishes it, enabling the arriving screen and disposing one that was popped
 * or covered by a plain push. Assertions between the two halves therefore pin the intermediate
 * state.
 */
#include "kestrel/navigation/Navigator.h"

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

class NavigatorTest : public ShellFixture {
protected:
    // The subscription is made before any push because onNavigatedTo does not replay earlier
    // navigations to a new subscriber.
    void SetUp() override {
        ShellFixture::SetUp();
        navigator = std::dynamic_pointer_cast<Navigator>(Kestrel::navigator());
        navigator->onNavigatedTo().subscribe(
            [this](std::shared_ptr<IViewScreen> s) { navigatedTo.push_back(s); });
    }

    template <class Screen>
    std::shared_ptr<Screen> current() const {
        // Gives null when the current screen is of another type, so it serves both to fetch a
        // screen and to check which one is on top.
        return std::dynamic_pointer_cast<Screen>(navigator->currentScreen());
    }

    // Pushes and lets the transition finish.
    template <class Screen>
    std::shared_ptr<Screen> pushed() {
        navigator->push<Screen>();
        advance(Navigator::TransitionDuration);
        return current<Screen>();
    }

    // True when the back key went on to the listeners after the navigator.
    bool backKeyPassedOn() {
        bool heard = false;
        // The listener refers to the local flag, so it has to be removed before the function
        // returns. The flag stays false when the navigator stops the event.
        auto id =
            stage->addEventListener(display::EventType::KeyDown, [&](display::Event&) { heard = true; });
        stage->keyDown(display::Key::Back);
        stage->removeEventListener(id);
        return heard;
    }

    std::shared_ptr<Navigator> navigator;
    // The screens reported so far, in order. Tests clear it before the step they examine, so its
    // size then counts that step's notifications.
    std::vector<std::shared_ptr<IViewScreen>> navigatedTo;
};

// The notification and the show come with the push itself, while enabling waits for the end of the
// transition. The count is still 1 afterwards, so finishing does not notify again.
TEST_F(NavigatorTest, FirstPushShowsTheScreenAndEnablesItOnceShown) {
    navigator->push<ScreenA>();
    auto a = current<ScreenA>();
    ASSERT_TRUE(a);
    EXPECT_EQ(navigatedTo, (std::vector<std::shared_ptr<IViewScreen>>{a}));
    EXPECT_EQ(a->shows, (std::vector<std::string>{Navigator::PushAction}));
    EXPECT_TRUE(a->inLayer());
    EXPECT_TRUE(a->visible());
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(navigator->currentScreenClassName(), "ScreenA");

    advance(Navigator::TransitionDuration);
    EXPECT_TRUE(a->enabled());
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(navigatedTo.size(), 1u);
}

// A covered screen is disposed but its stack entry keeps the object. Going back calls create() on
// that same object, which is why a ends with two creates and one dispose.
TEST_F(NavigatorTest, PopRecreatesTheCoveredScreenOnTheSameObject) {
    auto a = pushed<ScreenA>();
    navigator->push<ScreenB>();
    auto b = current<ScreenB>();
    EXPECT_EQ(a->hides, (std::vector<std::string>{Navigator::PushAction}));
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(a->disposes, 0);  // until B has slid in

    advance(Navigator::TransitionDuration);
    EXPECT_EQ(a->disposes, 1);
    EXPECT_FALSE(a->inLayer());
    // The disposed screen still counts here; its entry is what pop() returns to.
    EXPECT_EQ(navigator->stack().size(), 2u);
    EXPECT_TRUE(b->enabled());

    navigatedTo.clear();
    navigator->pop();
    EXPECT_EQ(current<ScreenA>(), nullptr);  // B stays on top until it has gone
    // The target of the pop is reported at once, although currentScreen() still returns the screen
    // that is sliding out.
    EXPECT_EQ(navigatedTo, (std::vector<std::shared_ptr<IViewScreen>>{a}));
    EXPECT_EQ(a->creates, 2);
    EXPECT_EQ(a->shows.back(), Navigator::PopAction);
    EXPECT_EQ(b->hides.back(), Navigator::PopAction);
    EXPECT_TRUE(a->inLayer());
    EXPECT_EQ(b->disposes, 0);
    EXPECT_FALSE(a->enabled());

    advance(Navigator::TransitionDuration);
    EXPECT_EQ(b->disposes, 1);
    EXPECT_FALSE(b->inLayer());
    EXPECT_EQ(current<ScreenA>(), a);
    EXPECT_EQ(navigator->stack().size(), 1u);
    EXPECT_TRUE(a->enabled());
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(a->disposes, 1);
    EXPECT_EQ(navigatedTo.size(), 1u);
}

// A modal push disables and shifts the screen beneath but neither disposes it nor takes it from
// its layer. The pop therefore needs no second create(), and only has to move it back to 0 and
// enable it again.
TEST_F(NavigatorTest, ModalLeavesTheScreenBeneathAlive) {
    auto a = pushed<ScreenA>();
    navigatedTo.clear();
    navigator->pushModal<Overlay>();
    auto m = current<Overlay>();
    EXPECT_EQ(navigatedTo, (std::vector<std::shared_ptr<IViewScreen>>{m}));
    EXPECT_EQ(m->shows, (std::vector<std::string>{Navigator::PushModalAction}));
    EXPECT_EQ(a->hides, (std::vector<std::string>{Navigator::PushModalAction}));

    advance(Navigator::TransitionDuration);
    EXPECT_TRUE(m->enabled());
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(a->inLayer());
    EXPECT_NEAR(a->y(), -153.6, 1e-9);

    navigatedTo.clear();
    navigator->pop();
    EXPECT_EQ(navigatedTo, (std::vector<std::shared_ptr<IViewScreen>>{a}));
    // The returning screen is told PopModalAction rather than PopAction, so it can tell that it
    // was merely overlaid.
    EXPECT_EQ(a->shows.back(), Navigator::PopModalAction);
    EXPECT_FALSE(a->enabled());  // until the modal has gone

    advance(Navigator::TransitionDuration);
    EXPECT_TRUE(a->enabled());
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(a->creates, 1);
    EXPECT_EQ(a->disposes, 0);
    EXPECT_EQ(m->disposes, 1);
    EXPECT_FALSE(m->inLayer());
    EXPECT_EQ(current<ScreenA>(), a);
    EXPECT_EQ(navigatedTo.size(), 1u);
}

TEST_F(NavigatorTest, PopToRootDropsEverythingBetween) {
    auto root = pushed<RootScreen>();
    auto a = pushed<ScreenA>();
    auto b = pushed<ScreenB>();
    auto c = pushed<ScreenC>();
    navigatedTo.clear();

    // The entries between go immediately, but the leaving screen keeps its own until the
    // transition ends: four entries become two, root and c, and then one.
    navigator->popToRoot();
    EXPECT_EQ(navigator->stack().size(), 2u);
    EXPECT_EQ(navigatedTo, (std::vector<std::shared_ptr<IViewScreen>>{root}));
    EXPECT_EQ(c->hides.back(), Navigator::PopAction);

    advance(Navigator::TransitionDuration);
    EXPECT_EQ(navigator->stack().size(), 1u);
    EXPECT_EQ(current<RootScreen>(), root);
    // The root was disposed when a covered it, so it has to be created a second time.
    EXPECT_EQ(root->creates, 2);
    EXPECT_TRUE(root->enabled());
    EXPECT_EQ(c->disposes, 1);
    // Those between were disposed when they were covered and are not touched again.
    EXPECT_EQ(a->creates, 1);
    EXPECT_EQ(a->disposes, 1);
    EXPECT_EQ(b->disposes, 1);
    // Only the root is left in the layer, so neither c nor the screens between remain as children.
    EXPECT_EQ(root->parent()->numChildren(), 1);
    EXPECT_EQ(navigatedTo.size(), 1u);
}

// The refusal comes before any change: all three entries stay, the modal remains enabled and
// nobody is notified.
TEST_F(NavigatorTest, PopToRootFromAModalFailsAndChangesNothing) {
    auto a = pushed<ScreenA>();
    pushed<ScreenB>();
    navigator->pushModal<Overlay>();
    advance(Navigator::TransitionDuration);
    navigatedTo.clear();
    try {
        navigator->popToRoot();
        FAIL() << "popToRoot over a modal screen";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "popToRoot is not supported from a modal screen. Use pop() instead");
    }
    EXPECT_EQ(navigator->stack().size(), 3u);
    EXPECT_TRUE(current<Overlay>()->enabled());
    EXPECT_TRUE(navigatedTo.empty());
}

// With a single screen the key passes through. With something to return to, be it a plain or a
// modal push, the navigator stops the key and pops.
TEST_F(NavigatorTest, BackKeyPopsOnlyWhenThereIsAScreenToGoBackTo) {
    auto a = pushed<ScreenA>();
    EXPECT_TRUE(backKeyPassedOn());  // left to the system
    EXPECT_EQ(current<ScreenA>(), a);

    auto b = pushed<ScreenB>();
    EXPECT_FALSE(backKeyPassedOn());
    advance(Navigator::TransitionDuration);
    EXPECT_EQ(current<ScreenA>(), a);
    EXPECT_EQ(b->disposes, 1);

    navigator->pushModal<Overlay>();
    advance(Navigator::TransitionDuration);
    EXPECT_FALSE(backKeyPassedOn());
    advance(Navigator::TransitionDuration);
    EXPECT_EQ(current<ScreenA>(), a);
    EXPECT_TRUE(a->enabled());
}

// Halfway through the push the key is stopped but starts no pop. The following full duration more
// than covers the remaining half, after which both entries are there and b is enabled.
TEST_F(NavigatorTest, BackKeyDuringATransitionIsSwallowedWithoutPopping) {
    pushed<ScreenA>();
    navigator->push<ScreenB>();
    advance(Navigator::TransitionDuration / 2);
    EXPECT_FALSE(backKeyPassedOn());
    advance(Navigator::TransitionDuration);
    auto b = current<ScreenB>();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->enabled());
    EXPECT_EQ(navigator->stack().size(), 2u);
}

// Covering such a screen removes its entry, leaving 1 instead of 2. Nothing is left to go back to,
// so the back key is passed on.
TEST_F(NavigatorTest, ScreenWithoutHistoryLeavesTheStackWhenCovered) {
    auto splash = pushed<Splash>();
    auto a = pushed<ScreenA>();
    EXPECT_EQ(navigator->stack().size(), 1u);
    EXPECT_EQ(splash->disposes, 1);
    EXPECT_FALSE(splash->inLayer());
    EXPECT_TRUE(backKeyPassedOn());
    EXPECT_EQ(current<ScreenA>(), a);
}

// Five navigations take place: push, push, modal push and two pops. The late subscriber misses the
// first and counts 4, while the fixture's own list holds 5.
TEST_F(NavigatorTest, OnNavigatedToOncePerNavigationAndOnlyForLaterOnes) {
    int later = 0;
    navigator->push<ScreenA>();
    navigator->onNavigatedTo().subscribe([&](std::shared_ptr<IViewScreen>) { ++later; });
    EXPECT_EQ(later, 0);
    advance(Navigator::TransitionDuration);
    pushed<ScreenB>();
    navigator->pushModal<Overlay>();
    advance(Navigator::TransitionDuration);
    navigator->pop();
    advance(Navigator::TransitionDuration);
    navigator->pop();
    advance(Navigator::TransitionDuration);
    EXPECT_EQ(later, 4);
    EXPECT_EQ(navigatedTo.size(), 5u);
}

// Named with its arguments, as the gallery is with a back item.
class Labelled final : public ScreenProbe<ViewScreen> {
public:
    // Inside the initialisers the parameter hides the field of the same name, so the argument is
    // moved into the field.
    Labelled(std::string text, int number) : text(std::move(text)), number(number) {}
    std::string text;
    int number;
};

TEST_F(NavigatorTest, ScreensAreConstructedWithTheArgumentsOfThePush) {
    navigator->push<Labelled>("back", 3);
    advance(Navigator::TransitionDuration);
    auto labelled = current<Labelled>();
    ASSERT_TRUE(labelled);
    EXPECT_EQ(labelled->text, "back");
    EXPECT_EQ(labelled->number, 3);
    EXPECT_EQ(navigator->currentScreenClassName(), "Labelled");

    // Covering and returning must bring back the same object with its text intact, as the push
    // arguments are not given again on a pop.
    pushed<ScreenA>();
    navigator->pop();
    advance(Navigator::TransitionDuration);
    EXPECT_EQ(current<Labelled>(), labelled);
    EXPECT_EQ(labelled->text, "back");
}

// The action string is handed unchanged to the hide of the old screen and the show of the new one.
// An unrecognised action still animates the arriving screen like a push, starting one device width
// to the right.
TEST_F(NavigatorTest, CustomActionReachesBothScreens) {
    auto a = pushed<ScreenA>();
    navigator->pushWithTransitionAction<ScreenB>("fromIntro");
    auto b = current<ScreenB>();
    EXPECT_EQ(a->hides.back(), "fromIntro");
    EXPECT_EQ(b->shows.back(), "fromIntro");
    EXPECT_EQ(b->x(), Device::deviceSize().width);  // slides in as a push
    advance(Navigator::TransitionDuration);
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(a->x(), 0);  // an unknown hide leaves it where it stood
}

using ViewScreenMetaTest = ShellFixture;

// The entry hands out the same object on repeated calls to instance(). A second dispose() on a
// screen throws, yet the entry's own dispose() must cope with a screen that was disposed directly,
// and afterwards holds no instance.
TEST_F(ViewScreenMetaTest, BuildsOneScreenAndReleasesItEvenWhenItWasDisposedAlready) {
    ViewScreenMeta entry(ScreenClass::of<ScreenA>());
    auto screen = entry.instance();
    EXPECT_EQ(entry.instance(), screen);
    EXPECT_FALSE(entry.modal());
    screen->create();
    screen->dispose();
    EXPECT_THROW(screen->dispose(), std::logic_error);
    EXPECT_NO_THROW(entry.dispose());
    EXPECT_EQ(entry.instance(), nullptr);
}

}  // namespace
}  // namespace kestrel
