/*
 * Drives the home screen through a simulated clock and checks what a user would see and hear: tile
 * layout, entrance, opening a painter, coming back, the parents' page and the gallery. Most tests
 * call showHome, which puts the screen on the navigator and lets its entrance finish, then look up
 * the tiles by the screen name they lead to. Taps go in through the fixture, advance moves time
 * on, and the results are read from the navigator stack, the opened list and the sound records.
 * Timing checks come in pairs, just before and just after the moment a change is due, so changing
 * a duration in the screen means changing the matching steps here.
 */
#include "smudge/views/HomeScreen.h"

#include "smudge/controls/HomeMenuItem.h"
#include "smudge/views/IntroScreen.h"
#include "smudge/views/ParentsInfoScreen.h"
#include "smudge/views/ViewsFixture.h"

#include <map>

namespace smudge::testing {
namespace {

using Tiles = std::map<std::string, std::shared_ptr<HomeMenuItem>>;

// Adds to the views fixture a way to reach a settled home screen and to look inside it.
class HomeScreenTest : public ViewsFixture {
public:
    // The home screen as the intro leaves it, once it has come in.
    std::shared_ptr<HomeScreen> showHome() {
        // The transition action selects the entrance used after the intro, so the intro itself
        // need not be played here.
        navigator()->pushWithTransitionAction<HomeScreen>(IntroScreen::FromIntroAction);
        auto home = current<HomeScreen>();
        // Subscribed before time moves, because the entrance ends during the advance below and its
        // signal would otherwise be missed. The 1.4 seconds leave some room: the last tile is in
        // place by 1.29.
        home->shown().subscribe([this] { ++homeShown; });
        advance(1.4);
        return home;
    }

    // Collects the direct children that are tiles, keyed by screen name; the cast gives null for
    // the toolbar and other children, which are skipped. Two tiles with the same name would share
    // one entry, so a size of 5 also shows that the names differ.
    static Tiles tiles(const HomeScreen& home) {
        Tiles found;
        for (const auto& child : home.children())
            if (auto item = std::dynamic_pointer_cast<HomeMenuItem>(child)) found[item->screenName()] = item;
        return found;
    }

    // Relies on the nesting inside a tile: its first child is a container, whose first child is
    // another container holding the clip named "animation". Reordering those children breaks this
    // lookup.
    static std::shared_ptr<display::MovieClip> animation(const HomeMenuItem& item) {
        auto area = std::dynamic_pointer_cast<display::DisplayObjectContainer>(item.getChildAt(0));
        auto art = std::dynamic_pointer_cast<display::DisplayObjectContainer>(area->getChildAt(0));
        return art->getChildByNameAs<display::MovieClip>("animation");
    }

    static double musicVolume() { return sounds().getSoundVolume(HomeScreen::MusicSound); }

    // Counts the shown signals of the home screen, to tell when the entrance is over.
    int homeShown = 0;
};

TEST_F(HomeScreenTest, TheFiveTilesFillTheContentAreaTwoAboveAndThreeBelow) {
    struct Case {
        int width, height;
        double dpi;
        display::Rect content;
    };
    // The content area is what the toolbar leaves: 768 - 60 = 708 and 480 - 40 = 440. On the
    // smaller device the upper tiles are 400 by 220, and the lower row starts at y = 40 + 220 =
    // 260.
    for (const auto& c : {Case{1024, 768, 132, {0, 60, 1024, 708}}, Case{800, 480, 160, {0, 40, 800, 440}}}) {
        SCOPED_TRACE(c.width);
        start({.width = c.width, .height = c.height, .dpi = c.dpi});
        auto home = showHome();
        const double w = c.content.width / 2, h = c.content.height / 2, top = c.content.y;
        const double third = c.content.width / 3;
        const std::map<std::string, display::Rect> expected{
            {ScreenRegistry::CollageScreen, {0, top, w, h}},
            {ScreenRegistry::BloomScreen, {w, top, w, h}},
            {ScreenRegistry::SplatterScreen, {0, top + h, third, h}},
            {ScreenRegistry::FreeScreen, {third, top + h, third, h}},
            {ScreenRegistry::PosterScreen, {2 * third, top + h, third, h}},
        };
        auto found = tiles(*home);
        ASSERT_EQ(found.size(), 5u);
        for (const auto& [screen, rect] : expected) {
            SCOPED_TRACE(screen);
            // Bounds are taken in stage coordinates, so the toolbar's height is part of the
            // expected y.
            auto b = found.at(screen)->getBounds(stage.get());
            EXPECT_NEAR(b.x, rect.x, 1e-9);
            EXPECT_NEAR(b.y, rect.y, 1e-9);
            EXPECT_NEAR(b.width, rect.width, 1e-9);
            EXPECT_NEAR(b.height, rect.height, 1e-9);
        }
        // Stacked in the order built, under the toolbar.
        EXPECT_LT(home->getChildIndex(*found.at(ScreenRegistry::CollageScreen)),
                  home->getChildIndex(*found.at(ScreenRegistry::BloomScreen)));
        EXPECT_LT(home->getChildIndex(*found.at(ScreenRegistry::BloomScreen)),
                  home->getChildIndex(*found.at(ScreenRegistry::PosterScreen)));
        EXPECT_LT(home->getChildIndex(*found.at(ScreenRegistry::PosterScreen)),
                  home->getChildIndex(*found.at(ScreenRegistry::SplatterScreen)));
        EXPECT_LT(home->getChildIndex(*found.at(ScreenRegistry::SplatterScreen)),
                  home->getChildIndex(*found.at(ScreenRegistry::FreeScreen)));

        // The gallery button stands at the right edge, the parents' button to its left.
        auto bar = home->navigationToolbar();
        auto parents = bar->getItem("parents")->getBounds(stage.get());
        auto gallery = bar->getItem("gallery")->getBounds(stage.get());
        EXPECT_LT(parents.right(), gallery.x);
        EXPECT_GT(gallery.right(), c.width * 0.9);
        EXPECT_TRUE(bar->hasItem("title"));
    }
}

// Pushes the screen by hand instead of calling showHome, which would already have run past the
// entrance this test steps through.
TEST_F(HomeScreenTest, AfterTheIntroTheToolbarFadesInAndTheTilesSlideInOneAfterAnother) {
    navigator()->pushWithTransitionAction<HomeScreen>(IntroScreen::FromIntroAction);
    auto home = current<HomeScreen>();
    home->shown().subscribe([this] { ++homeShown; });
    auto bar = std::dynamic_pointer_cast<display::DisplayObject>(home->navigationToolbar());
    auto found = tiles(*home);

    // The music starts with the entrance, from its beginning, and loops on.
    auto music = soundRecord(HomeScreen::MusicSound);
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->paused);
    EXPECT_EQ(music->loops, 100000);
    EXPECT_EQ(music->startTime, 0);
    EXPECT_DOUBLE_EQ(musicVolume(), 1);

    EXPECT_EQ(bar->alpha(), 0);
    // An x of 1024 is the stage width, so the tiles wait just outside the right edge.
    for (const auto& [screen, item] : found) EXPECT_EQ(item->x(), 1024) << screen;

    // Final x of each tile, compared exactly below, so the slide has to end on the target itself
    // and not merely near it.
    const std::map<std::string, double> place{{ScreenRegistry::CollageScreen, 0},
                                              {ScreenRegistry::SplatterScreen, 0},
                                              {ScreenRegistry::FreeScreen, 1024.0 / 3},
                                              {ScreenRegistry::BloomScreen, 512},
                                              {ScreenRegistry::PosterScreen, 2048.0 / 3}};
    struct Step {
        double at;  // seconds since the show
        std::vector<std::string> arrived;
    };
    // The checks straddle the arrivals: nothing at 0.79, the first tile by 0.81, then one more at
    // each 0.12 after that. The order is neither the layout order nor the stacking order.
    const std::vector<Step> steps{
        {0.79, {}},
        {0.81, {ScreenRegistry::CollageScreen}},
        {0.93, {ScreenRegistry::CollageScreen, ScreenRegistry::SplatterScreen}},
        {1.05, {ScreenRegistry::CollageScreen, ScreenRegistry::SplatterScreen, ScreenRegistry::FreeScreen}},
        {1.17,
         {ScreenRegistry::CollageScreen, ScreenRegistry::SplatterScreen, ScreenRegistry::FreeScreen,
          ScreenRegistry::BloomScreen}},
    };
    double now = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        // The steps hold absolute times while advance takes a difference, for example 0.93 - 0.81
        // = 0.12.
        advance(step.at - now);
        now = step.at;
        for (const auto& [screen, item] : found) {
            bool arrived = std::find(step.arrived.begin(), step.arrived.end(), screen) != step.arrived.end();
            // Compares two truths, so a tile that arrives too early fails just as one that is
            // late.
            EXPECT_EQ(item->x() == place.at(screen), arrived) << screen;
            // A tile is cached as a bitmap until it arrives and released on arrival.
            EXPECT_EQ(item->cacheAsBitmap(), !arrived) << screen;
        }
        EXPECT_EQ(homeShown, 0);
    }
    EXPECT_EQ(bar->alpha(), 1);
    // The fifth tile, the poster, lands in this last 0.12, and the shown signal comes with it and
    // not before.
    advance(1.29 - now);
    for (const auto& [screen, item] : found) EXPECT_EQ(item->x(), place.at(screen)) << screen;
    EXPECT_EQ(homeShown, 1);
}

TEST_F(HomeScreenTest, AChosenTileAnimatesGrowsOverTheContentAreaAndOpensItsPainter) {
    for (const char* screen :
         {ScreenRegistry::CollageScreen, ScreenRegistry::BloomScreen, ScreenRegistry::PosterScreen,
          ScreenRegistry::SplatterScreen, ScreenRegistry::FreeScreen}) {
        SCOPED_TRACE(screen);
        start({});
        provide(screen);
        // The check further down expects exactly one name, so openings from the previous round
        // must not remain.
        opened.clear();
        auto home = showHome();
        auto item = tiles(*home).at(screen);
        // Top child and tile index are noted before the tap, since the tap swaps the two.
        auto top = home->getChildAt(home->numChildren() - 1);
        const int place = home->getChildIndex(*item);
        const auto before = plays();

        tap(*item);
        EXPECT_TRUE(animation(*item)->isPlaying());
        EXPECT_EQ(plays(), before + 1);
        EXPECT_FALSE(sounds().isSoundPaused(HomeScreen::SelectArtistSound));
        // It changed places with what was on top.
        EXPECT_EQ(home->getChildIndex(*item), home->numChildren() - 1);
        EXPECT_EQ(home->getChildIndex(*top), place);

        // The growth takes 0.4 seconds: at 0.375 nothing may have opened, and 0.025 later the tile
        // fills the area and the painter is current.
        advance(0.375);
        EXPECT_TRUE(opened.empty());
        advance(0.025);
        EXPECT_DOUBLE_EQ(item->x(), 0);
        EXPECT_DOUBLE_EQ(item->y(), 60);
        // Scale times the tile's own size gives the size on screen. A 512 by 354 tile needs a
        // scale of 2 both ways; a lower one, a third of the width, needs 3 across and 2 down.
        EXPECT_DOUBLE_EQ(item->scaleX() * item->tileWidth(), 1024);
        EXPECT_DOUBLE_EQ(item->scaleY() * item->tileHeight(), 708);
        EXPECT_EQ(opened, std::vector<std::string>{screen});
        EXPECT_TRUE(current<ProbeScreen>());
    }
}

TEST_F(HomeScreenTest, OnceATileIsChosenNothingElseOpens) {
    provide(ScreenRegistry::CollageScreen);
    provide(ScreenRegistry::BloomScreen);
    provide(ScreenRegistry::GalleryScreen);
    auto home = showHome();
    auto found = tiles(*home);
    auto bloom = animation(*found.at(ScreenRegistry::BloomScreen));
    const auto before = plays();

    tap(*found.at(ScreenRegistry::CollageScreen));
    // Still inside the 0.4 seconds of growth, so the taps that follow fall between the choice and
    // the opening.
    advance(0.1);
    tap(*found.at(ScreenRegistry::BloomScreen));
    tapToolbarItem(home, "gallery");
    tapToolbarItem(home, "parents");
    EXPECT_FALSE(bloom->isPlaying());
    // One more play in total: the later tile and both toolbar buttons stayed silent as well.
    EXPECT_EQ(plays(), before + 1);
    advance(2);
    EXPECT_EQ(opened, std::vector<std::string>{ScreenRegistry::CollageScreen});
    EXPECT_EQ(navigator()->stack().size(), 2u);
}

// No provide call here, so the tile has no screen to open. The tap is still answered with
// animation and sound, and after 2 seconds, well past the 0.4 of a normal opening, the tile has
// its usual width.
TEST_F(HomeScreenTest, ATileWithoutItsPainterPlaysAndStaysOnTheHomeScreen) {
    auto home = showHome();
    auto item = tiles(*home).at(ScreenRegistry::BloomScreen);
    auto anim = animation(*item);
    const auto before = plays();

    tap(*item);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(plays(), before + 1);
    advance(2);
    EXPECT_EQ(navigator()->currentScreen(), home);
    EXPECT_NEAR(item->width(), 512, 1e-9);
    EXPECT_FALSE(anim->isPlaying());

    // It still answers, and so do the others.
    tap(*item);
    tap(*tiles(*home).at(ScreenRegistry::PosterScreen));
    // Three plays: the first tap, the repeated one and the one on the poster tile.
    EXPECT_EQ(plays(), before + 3);
}

TEST_F(HomeScreenTest, LeavingForAPainterFadesTheMusicAndComingBackRebuildsTheScreen) {
    provide(ScreenRegistry::SplatterScreen);
    auto home = showHome();
    // Holding the old tiles keeps them alive, so a rebuilt tile can't get the same address and the
    // comparison after the return is reliable.
    auto first = tiles(*home);
    auto bar = std::dynamic_pointer_cast<display::DisplayObject>(home->navigationToolbar());
    auto music = soundRecord(HomeScreen::MusicSound);
    // Kept to prove later that the same playback is still running.
    auto channel = music->channel;
    const auto soundCount = sounds().sounds().size();

    tap(*first.at(ScreenRegistry::SplatterScreen));
    advance(0.4);
    auto painter = current<ProbeScreen>();
    ASSERT_TRUE(painter);
    // The home screen stays where it is while the painter slides in over it, and no tile answers.
    EXPECT_EQ(home->x(), 0);
    for (const auto& [screen, item] : first) EXPECT_EQ(item->Clicked().subscriberCount(), 0u) << screen;
    // The toolbar is gone 0.8 seconds after the tap, while the music, which fades more slowly, can
    // still be heard. It reaches zero within the next 2.6.
    advance(0.4);
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_GT(musicVolume(), 0);
    advance(2.6);
    EXPECT_DOUBLE_EQ(musicVolume(), 0);
    // Covered, it is released but keeps its place as the root.
    EXPECT_EQ(home->parent(), nullptr);
    EXPECT_EQ(navigator()->stack().size(), 2u);

    navigator()->pop();
    // On the way back the screen starts one stage width to the left and slides in, and its tiles
    // are already new ones.
    EXPECT_EQ(home->x(), -1024);
    auto again = tiles(*home);
    ASSERT_EQ(again.size(), 5u);
    for (const auto& [screen, item] : again) {
        EXPECT_NE(item, first.at(screen)) << screen;
        // Exactly one subscriber: none would leave the tile dead, two would handle a tap twice.
        EXPECT_EQ(item->Clicked().subscriberCount(), 1u) << screen;
    }
    advance(0.5);
    EXPECT_EQ(navigator()->currentScreen(), home);
    EXPECT_EQ(home->x(), 0);
    // 1.5 seconds after the pop the volume is partway up, and at 3.5 it is full again.
    advance(1);
    EXPECT_GT(musicVolume(), 0);
    EXPECT_LT(musicVolume(), 1);
    advance(2);
    EXPECT_DOUBLE_EQ(musicVolume(), 1);
    // The same playback all along: the music was never started again, nor registered again.
    EXPECT_EQ(soundRecord(HomeScreen::MusicSound)->channel, channel);
    EXPECT_EQ(sounds().sounds().size(), soundCount);
}

TEST_F(HomeScreenTest, TheParentsPageRisesOverTheHomeScreenWithThePopupSound) {
    auto home = showHome();
    const auto before = plays();

    tapToolbarItem(home, "parents");
    auto parents = current<ParentsInfoScreen>();
    ASSERT_TRUE(parents);
    EXPECT_EQ(plays(), before + 1);
    EXPECT_FALSE(sounds().isSoundPaused(HomeScreen::PopupSound));
    advance(0.5);
    // The home screen moves up by a fifth of the stage height: 768 * 0.2 = 153.6.
    EXPECT_NEAR(home->y(), -153.6, 1e-9);
    // Unlike leaving for a painter, this keeps the tiles subscribed and the music at full volume.
    for (const auto& [screen, item] : tiles(*home))
        EXPECT_EQ(item->Clicked().subscriberCount(), 1u) << screen;
    EXPECT_DOUBLE_EQ(musicVolume(), 1);

    tapToolbarItem(parents, "close");
    advance(0.5);
    EXPECT_EQ(navigator()->currentScreen(), home);
    EXPECT_EQ(home->y(), 0);
    EXPECT_TRUE(home->mouseChildren());
    // Long enough for a music fade started by the return to show up.
    advance(3);
    EXPECT_DOUBLE_EQ(musicVolume(), 1);
}

TEST_F(HomeScreenTest, TheGalleryButtonOpensTheGalleryOnceItIsPartOfTheApp) {
    // The same tap is tried without and with a gallery screen provided; without one, the home
    // screen stays current and nothing opens.
    for (bool available : {false, true}) {
        SCOPED_TRACE(available);
        start({});
        opened.clear();
        if (available) provide(ScreenRegistry::GalleryScreen);
        auto home = showHome();
        tapToolbarItem(home, "gallery");
        advance(1);
        EXPECT_EQ(opened.size(), available ? 1u : 0u);
        EXPECT_EQ(navigator()->currentScreen() == home, !available);
    }
}

}  // namespace
}  // namespace smudge::testing
