// A picture of each mode saved on the tablet, continued and saved on a screen of another shape,
// and opened on the tablet again: nothing of it is ever cut off.

#include "host/media/HostMediaPlatform.h"
#include "kestrel/media/DeviceMediaService.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/artists/BloomLayer.h"
#include "smudge/controls/Subset.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/BlockDifference.h"
#include "smudge/views/artists/PainterFixture.h"
#include "smudge/views/artists/PosterScreen.h"
#include "smudge/views/artists/SplatterScreen.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace smudge::testing {
namespace {

using Bitmap = std::shared_ptr<display::BitmapData>;

// Where a picture of `from`'s size lies once fitted whole into `to`, centred.
display::Rect fitted(const display::Rect& from, const display::Rect& to) {
    const double scale = std::min(to.width / from.width, to.height / from.height);
    return {(to.width - from.width * scale) / 2, (to.height - from.height * scale) / 2, from.width * scale,
            from.height * scale};
}

// The picture scaled smoothly into `fitted(its size, to)`, transparent around it.
Bitmap fittedInto(const display::BitmapData& picture, const display::Rect& to) {
    const display::Rect place = fitted(picture.rect(), to);
    const double scale = place.width / picture.width();
    auto out = std::make_shared<display::BitmapData>(int(to.width), int(to.height), true, 0x00000000);
    const auto matrix =
        display::Matrix::scaling(scale, scale).then(display::Matrix::translation(place.x, place.y));
    out->draw(picture, &matrix, display::BlendMode::Normal, true);
    return out;
}

// Scaling smooths a picture; parts drawn anew at another size have crisper edges than the
// scaled picture they are compared with, by up to about 18 in a block of a part's outline.
constexpr double Alike = 24;
constexpr double Untouched = 6;

// How many pixels inside `region` differ clearly between two pictures of the same size.
std::size_t changedPixels(const display::BitmapData& a, const display::BitmapData& b,
                          const display::Rect& region) {
    std::size_t changed = 0;
    for (int y = int(region.y); y < int(region.y + region.height); ++y)
        for (int x = int(region.x); x < int(region.x + region.width); ++x)
            for (int shift : {0, 8, 16})
                if (std::abs(int((a.getPixel32(x, y) >> shift) & 0xFF) -
                             int((b.getPixel32(x, y) >> shift) & 0xFF)) > 40) {
                    ++changed;
                    break;
                }
    return changed;
}

class PictureOnAnotherScreenTest : public PainterFixture {
protected:
    void SetUp() override {
        PainterFixture::SetUp();
        installMediaWithoutCameraOrLibrary();
    }
    void TearDown() override {
        PainterFixture::TearDown();
        host::IMediaPlatform::install(nullptr);
    }

    struct Mode {
        const char* screen;
        // Makes a picture on a new screen that reaches every edge of the canvas.
        std::function<void(PictureOnAnotherScreenTest&, ArtistScreen&)> paint;
        // Adds to a reopened picture at that fraction of the canvas across and down.
        std::function<void(PictureOnAnotherScreenTest&, ArtistScreen&, display::Point)> more;
    };

    std::shared_ptr<ArtistScreen> open(const char* screen, std::optional<std::string> id = std::nullopt) {
        kestrel::Kestrel::locator()->Register<kestrel::DeviceMediaService, kestrel::IMediaService>();
        CollageScreen::registerScreen();
        SplatterScreen::registerScreen();
        PosterScreen::registerScreen();
        BloomScreen::registerScreen();
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        ScreenRegistry::open(screen, *navigator(), {std::move(id)});
        auto opened = current<ArtistScreen>();
        advance(2);
        return opened;
    }

    // A stage point at that fraction of the canvas across and down.
    static Bitmap picture(const ArtistScreen& screen) {
        auto canvas = canvasOf(screen);
        const display::Rect& b = canvas->defaultBounds();
        auto bitmap = std::make_shared<display::BitmapData>(int(b.width), int(b.height), false, 0xFFFFFFFF);
        bitmap->draw(*canvas);
        return bitmap;
    }
    static display::Rect area(const ArtistScreen& screen) {
        const display::Rect& b = canvasOf(screen)->defaultBounds();
        return {0, 0, double(int(b.width)), double(int(b.height))};
    }

    void strokes(ArtistScreen& screen, std::uint32_t colour, const std::vector<display::Point>& through) {
        find<AbstractDrawingLayer>(screen)->setBrushColor(colour);
        for (std::size_t i = 1; i < through.size(); ++i)
            drag(on(screen, through[i - 1].x, through[i - 1].y), on(screen, through[i].x, through[i].y), 0.5);
    }
    // A stroke down from there.
    void stroke(ArtistScreen& screen, std::uint32_t colour, display::Point at) {
        strokes(screen, colour, {at, {at.x, at.y + 0.3}});
    }

    static std::vector<Mode> modes() {
        // Strokes from corner to corner and along the top and bottom edges.
        const std::vector<display::Point> edges{{0.01, 0.02}, {0.99, 0.98}, {0.02, 0.97}, {0.98, 0.03}};
        return {
            {ScreenRegistry::SplatterScreen, [edges](auto& t, auto& s) { t.strokes(s, 0x1E50C8, edges); },
             [](auto& t, auto& s, display::Point at) { t.stroke(s, 0xC81E1E, at); }},
            {ScreenRegistry::PosterScreen,
             [edges](auto& t, auto& s) {
                 // A print of four grey quarters, as the photo becomes one, then paint over it.
                 const display::Rect b = t.area(s);
                 auto print =
                     std::make_shared<display::BitmapData>(int(b.width), int(b.height), false, 0xFFF0F0F0);
                 print->fillRect({0, 0, b.width / 2, b.height / 2}, 0xFF606060);
                 print->fillRect({b.width / 2, b.height / 2, b.width / 2, b.height / 2}, 0xFFA0A0A0);
                 find<AbstractDrawingLayer>(s)->setBackgroundBitmapData(print);
                 t.strokes(s, 0x1E50C8, edges);
             },
             [](auto& t, auto& s, display::Point at) { t.stroke(s, 0xC81E1E, at); }},
            {ScreenRegistry::CollageScreen,
             [](auto& t, auto& s) {
                 backgroundOf(s)->setBackgroundColor(0xFFE66D);
                 t.placePart(s, "faces", "CollageFaces_1", {0.5, 0.5});
                 t.placePart(s, "eyes", "CollageEyes_1", {0.1, 0.1});
                 t.placePart(s, "mouths", "CollageMouths_1", {0.9, 0.9});
             },
             [](auto& t, auto& s, display::Point at) { t.placePart(s, "noses", "CollageNoses_1", at); }},
            {ScreenRegistry::BloomScreen,
             [](auto& t, auto& s) {
                 t.plant(s, "02", {0.05, 0.1});
                 t.plant(s, "01", {0.5, 0.2});
                 t.plant(s, "03", {0.95, 0.15});
             },
             [](auto& t, auto& s, display::Point at) { t.plant(s, "01", at); }},
        };
    }
};

TEST_F(PictureOnAnotherScreenTest, APictureContinuedOnAnotherShapeKeepsEveryPixelOfBoth) {
    const DeviceSetup tablet{};
    for (const auto& mode : modes()) {
        for (const DeviceSetup& other : {DeviceSetup{1280, 800}, DeviceSetup{960, 640, 326}}) {
            SCOPED_TRACE(std::string(mode.screen) + " on " + std::to_string(other.width));
            start(tablet);
            auto screen = open(mode.screen);
            mode.paint(*this, *screen);
            const Bitmap original = picture(*screen);
            const display::Rect home = area(*screen);
            const auto first = saveOnTheWayHome(*screen, "Primero");
            ASSERT_EQ(first.size(), 1u);

            // On the other screen the picture lies whole in the middle of the canvas.
            start(other, true);
            screen = open(mode.screen, first[0]->id);
            const display::Rect there = area(*screen);
            ASSERT_NE(there, home);
            const display::Rect originalThere = fitted(home, there);
            const Bitmap reopened = picture(*screen);
            const Bitmap expectedThere = fittedInto(*original, there);
            EXPECT_LT(worstBlock(*reopened, *expectedThere, originalThere), Alike);
            EXPECT_FALSE(canvasOf(*screen)->state()->dirty());

            // Continued beside it, in the margin where the tablet's canvas did not reach, and saved.
            mode.more(*this, *screen, {0.02, 0.3});
            const Bitmap continued = picture(*screen);
            EXPECT_GT(changedPixels(*continued, *reopened, {0, 0, originalThere.x, there.height}), 20u);
            const auto second = saveOnTheWayHome(*screen, "Segundo");
            ASSERT_EQ(second.size(), 2u);

            // Back on the tablet, all of it: the first picture and what was added to it.
            start(tablet, true);
            screen = open(mode.screen, second[0]->id);
            const Bitmap back = picture(*screen);
            const display::Rect continuedHere = fitted(there, home);
            const Bitmap allHere = fittedInto(*continued, home);
            EXPECT_LT(worstBlock(*back, *allHere, continuedHere), Alike);
            // The first picture within it, twice scaled, wherever the addition (a Bloom stem runs
            // to the vase) left it as it was.
            const double k = continuedHere.width / there.width;
            const display::Rect originalHere{continuedHere.x + originalThere.x * k,
                                             continuedHere.y + originalThere.y * k, originalThere.width * k,
                                             originalThere.height * k};
            const Bitmap originalAgain = fittedInto(*expectedThere, home);
            EXPECT_LT(worstBlock(*back, *originalAgain, originalHere, allHere.get(), Untouched), Alike);

            // Continued on the tablet as it lies now (at its top, a margin on most), it reopens
            // there exactly as it was saved.
            mode.more(*this, *screen, {0.5, 0.04});
            const Bitmap again = picture(*screen);
            const auto third = saveOnTheWayHome(*screen, "Tercero");
            ASSERT_EQ(third.size(), 3u);
            screen = open(mode.screen, third[0]->id);
            EXPECT_EQ(picture(*screen)->getPixels(), again->getPixels());
            navigator()->popToRoot();
            advance(1);
        }
    }
}

TEST_F(PictureOnAnotherScreenTest, OnTheScreenItWasSavedOnAPictureReopensPixelForPixel) {
    for (const auto& mode : modes()) {
        SCOPED_TRACE(mode.screen);
        start({1280, 800});
        auto screen = open(mode.screen);
        mode.paint(*this, *screen);
        const Bitmap original = picture(*screen);
        const auto list = saveOnTheWayHome(*screen, "Mismo");
        ASSERT_EQ(list.size(), 1u);
        screen = open(mode.screen, list[0]->id);
        EXPECT_EQ(picture(*screen)->getPixels(), original->getPixels());
        navigator()->popToRoot();
        advance(1);
    }
}

}  // namespace
}  // namespace smudge::testing
