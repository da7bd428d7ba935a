/*
 * Opens the painter information page as a modal over a probe screen and checks what it shows and
 * how it is left. The table of painters supplies the name, words, colour and face label that go
 * into the page and are expected back from it. The helper that opens the page also remembers the
 * probe beneath, so that a test can tell whether closing returns to that very screen. Loops start
 * a new device for each case, which keeps one case's navigation stack out of the next.
 */
#include "smudge/views/ArtistInfoScreen.h"

#include "display/MovieClip.h"
#include "display/TextField.h"
#include "smudge/Constants.h"
#include "smudge/views/ViewsFixture.h"

namespace smudge::testing {
namespace {

struct Painter {
    const char* name;
    const char* biography;
    std::uint32_t color;
    const char* face;  // the frame label of the painter's face
};

const std::vector<Painter>& painters() {
    static const std::vector<Painter> all{
        {"Collage", ArtistInfoScreen::CollageBiography, Constants::CollageColor, "collage"},
        {"Splatter", ArtistInfoScreen::SplatterBiography, Constants::SplatterColor, "splatter"},
        {"Poster", ArtistInfoScreen::PosterBiography, Constants::PosterColor, "poster"},
        {"Bloom", ArtistInfoScreen::BloomBiography, Constants::BloomColor, "bloom"},
    };
    return all;
}

class ArtistInfoScreenTest : public ViewsFixture {
public:
    // The page as a painter screen opens it over itself.
    std::shared_ptr<ArtistInfoScreen> open(const Painter& painter) {
        // A modal needs a screen under it. The probe is given half a second before the page is
        // pushed, and the page half a second more, so that tests look at both at rest.
        navigator()->push<ProbeScreen>();
        // The parameter hides the member of the same name, hence the explicit this.
        this->painter = current<ProbeScreen>();
        advance(0.5);
        navigator()->pushModal<ArtistInfoScreen>(std::string(painter.name), std::string(painter.biography),
                                                 painter.color);
        auto page = current<ArtistInfoScreen>();
        advance(0.5);
        return page;
    }

    // Looks the child up inside the content clip rather than on the page itself. The result is
    // null when the clip is absent, when it isn't a container, or when no child of that name and
    // type is found, so callers assert before use.
    template <class T>
    static std::shared_ptr<T> contentChild(const ArtistInfoScreen& page, const std::string& name) {
        auto content =
            std::dynamic_pointer_cast<display::DisplayObjectContainer>(findAsset(page, "ArtistInfoContent"));
        return content ? content->getChildByNameAs<T>(name) : nullptr;
    }

    std::shared_ptr<ProbeScreen> painter;
};

TEST_F(ArtistInfoScreenTest, EachPainterGetsItsFaceItsWordsAndItsColour) {
    for (const auto& p : painters()) {
        SCOPED_TRACE(p.name);
        start({});
        std::vector<std::string> tracked;
        // The subscription has to stand before the page is opened. The probe is navigated to first
        // and the page last, so the final entry is the page's own tracking name.
        navigator()->onNavigatedTo().subscribe([&](const std::shared_ptr<kestrel::IViewScreen>& screen) {
            tracked.push_back(screen->trackingName());
        });
        auto page = open(p);
        ASSERT_TRUE(page);
        EXPECT_EQ(tracked.back(), std::string(p.name) + " Info");

        auto face = contentChild<display::MovieClip>(*page, "infoFace");
        ASSERT_TRUE(face);
        EXPECT_EQ(face->currentLabel(), p.face);
        EXPECT_FALSE(face->isPlaying());

        // The whole biography fits its field.
        auto text = contentChild<display::TextField>(*page, "descriptionTxt");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), p.biography);
        EXPECT_LE(text->textHeight(), text->boxHeight());

        // One point lies in the toolbar band, above y = 60, and the other at the left edge below
        // it, so both parts have to carry the painter's colour exactly.
        EXPECT_EQ(pixel({500, 30}), p.color);
        EXPECT_EQ(pixel({10, 400}), p.color);
        // At the top of the area below the toolbar, in the middle across.
        auto b = findAsset(*page, "ArtistInfoContent")->getBounds(stage.get());
        EXPECT_NEAR(b.y, 60, 1e-9);
        EXPECT_NEAR(b.x + b.width / 2, 512, 1e-9);
    }
}

TEST_F(ArtistInfoScreenTest, TheFaceTheCloseButtonAndTheBackKeyAllGiveThePainterBack) {
    enum class Way { Face, CloseButton, BackKey };
    for (auto way : {Way::Face, Way::CloseButton, Way::BackKey}) {
        SCOPED_TRACE(int(way));
        start({});
        auto page = open(painters().back());
        switch (way) {
            case Way::Face:
                tap(*contentChild<display::MovieClip>(*page, "infoFace"));
                break;
            case Way::CloseButton:
                tapToolbarItem(page, "close");
                break;
            case Way::BackKey:
                stage->keyDown(display::Key::Back);
                break;
        }
        advance(0.5);
        EXPECT_EQ(navigator()->currentScreen(), painter);
        // The closed page must be off the display list and emptied of its own children, while the
        // test still holds a pointer to it.
        EXPECT_EQ(page->parent(), nullptr);
        EXPECT_EQ(page->numChildren(), 0);
        // The painter screen stayed alive beneath, as it was.
        EXPECT_EQ(painter->creates, 1);
        EXPECT_EQ(painter->disposes, 0);
        EXPECT_TRUE(painter->enabled());
    }
}

TEST_F(ArtistInfoScreenTest, ATapBesideTheFaceLeavesThePageOpen) {
    auto page = open(painters().front());
    tap({900, 400});
    advance(0.5);
    EXPECT_EQ(navigator()->currentScreen(), page);
}

}  // namespace
}  // namespace smudge::testing
