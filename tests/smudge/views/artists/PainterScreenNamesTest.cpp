/*
 * Runs five painters through one round trip: open by registered name, change the picture, save it
 * on the way home, then reopen it by the name found in the gallery list. A table supplies each
 * painter's literal name, its registration and a change that makes its canvas dirty. The literals
 * are written out rather than taken from ScreenRegistry, so renaming a constant fails here instead
 * of orphaning pictures already on disk. All cases share one fixture run, so the navigator's root
 * and the saved pictures carry over from case to case.
 */
#include "display/BitmapData.h"
#include "host/media/HostMediaPlatform.h"
#include "kestrel/media/DeviceMediaService.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/FreeScreen.h"
#include "smudge/views/artists/PainterFixture.h"
#include "smudge/views/artists/PosterScreen.h"
#include "smudge/views/artists/SplatterScreen.h"

#include <functional>

namespace smudge::testing {
namespace {

// Every saved picture stores the name of the painter screen that made it, and the gallery reopens
// the picture by that name, so the names are part of what is on the disk.
class PainterScreenNamesTest : public PainterFixture {
protected:
    void SetUp() override {
        PainterFixture::SetUp();
        installMediaWithoutCameraOrLibrary();
        kestrel::Kestrel::locator()->Register<kestrel::DeviceMediaService, kestrel::IMediaService>();
    }

    // The platform is cleared only after the base teardown, so whatever the fixture takes down
    // still finds the one SetUp installed.
    void TearDown() override {
        PainterFixture::TearDown();
        host::IMediaPlatform::install(nullptr);
    }

public:
    // A stroke of red.
    void paint(const ArtistScreen& screen) {
        find<AbstractDrawingLayer>(screen)->setBrushColor(0xE63946);
        drag({300, 300}, {700, 500});
    }
};

TEST_F(PainterScreenNamesTest, APictureOfEveryPainterIsStoredWithItsScreensNameAndReopensByIt) {
    struct Case {
        const char* stored;  // as every saved picture has it
        const char* registered;
        void (*registerScreen)();
        // The lambdas capture nothing, so the fixture is passed in. They reach paint through a
        // reference to the base class, which C++ allows only while paint is public.
        std::function<void(PainterScreenNamesTest&, const ArtistScreen&)> change;
    };
    const Case cases[] = {
        {"CollageScreen", ScreenRegistry::CollageScreen, &CollageScreen::registerScreen,
         [](PainterScreenNamesTest&, const ArtistScreen& screen) {
             backgroundOf(screen)->setBackgroundColor(0x3D5A80);
         }},
        {"SplatterScreen", ScreenRegistry::SplatterScreen, &SplatterScreen::registerScreen,
         [](PainterScreenNamesTest& test, const ArtistScreen& screen) { test.paint(screen); }},
        {"PosterScreen", ScreenRegistry::PosterScreen, &PosterScreen::registerScreen,
         [](PainterScreenNamesTest&, const ArtistScreen& screen) {
             const display::Rect& bounds = canvasOf(screen)->defaultBounds();
             // The bitmap takes its size from the canvas's default bounds, so the photo matches
             // the canvas whatever that size is.
             auto photo = std::make_shared<display::BitmapData>(int(bounds.width), int(bounds.height), false,
                                                                0x2A9D8F);
             find<AbstractDrawingLayer>(screen)->setBackgroundBitmapData(photo, true);
         }},
        {"BloomScreen", ScreenRegistry::BloomScreen, &BloomScreen::registerScreen,
         [](PainterScreenNamesTest& test, const ArtistScreen& screen) {
             test.tap(*toolOf(screen, "01"));
             test.hold({300, 200}, 0.5);
         }},
        {"FreeScreen", ScreenRegistry::FreeScreen, &FreeScreen::registerScreen,
         [](PainterScreenNamesTest& test, const ArtistScreen& screen) { test.paint(screen); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_STREQ(c.registered, c.stored);
        c.registerScreen();
        // Only the first case pushes the probe; popToRoot at the end of each case leaves it as the
        // root for the next.
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        ASSERT_TRUE(ScreenRegistry::open(c.registered, *navigator()));
        auto screen = std::dynamic_pointer_cast<ArtistScreen>(navigator()->currentScreen());
        ASSERT_TRUE(screen);
        advance(2);
        EXPECT_EQ(screen->screenName(), c.stored);
        // Taken before the change, this is what the reopened picture must differ from to show that
        // its content came back too.
        const auto empty = capture(*screen);
        c.change(*this, *screen);
        ASSERT_TRUE(canvasOf(*screen)->state()->dirty());

        // The picture is saved under its screen's name, so the name check shows that the front
        // entry is this case's picture and not one saved by an earlier case.
        const auto list = saveOnTheWayHome(*screen, c.stored);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0]->name, c.stored);
        EXPECT_EQ(list[0]->screen, c.stored);
        // A gallery list made again from the records alone opens each picture in its own painter.
        auto record = store->getObject(list[0]->id).record<Snapshot>();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->painterScreen(), c.stored);

        // Opened with the name read back from the list, not with the constant, just as a stored
        // picture has to find its painter.
        ASSERT_TRUE(ScreenRegistry::open(list[0]->screen, *navigator(), {list[0]->id}));
        auto reopened = std::dynamic_pointer_cast<ArtistScreen>(navigator()->currentScreen());
        ASSERT_TRUE(reopened);
        advance(2);
        EXPECT_EQ(reopened->screenName(), c.stored);
        EXPECT_EQ(reopened->trackingName(), screen->trackingName());
        EXPECT_NE(capture(*reopened), empty);
        EXPECT_FALSE(canvasOf(*reopened)->state()->dirty());
        navigator()->popToRoot();
        advance(1);
    }
}

}  // namespace
}  // namespace smudge::testing
