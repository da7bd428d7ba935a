/*
 * Checks a home menu tile: how it places its art, what a tap reports, when its animation runs, how
 * tall its caption stands and what dispose releases. makeItem builds the tile under the stage root
 * and leaves the art, its animation and its caption in the fixture, so a test drives the item and
 * then looks at those parts directly. The tile size belongs to the HomeMenuItem class, not to one
 * item, so makeItem writes both values anew before each construction.
 */
#include "smudge/controls/HomeMenuItem.h"

#include "display/TextField.h"
#include "smudge/Constants.h"
#include "smudge/views/ViewsFixture.h"

namespace smudge::testing {
namespace {

class HomeMenuItemTest : public ViewsFixture {
public:
    // The Collage tile, from its art as the library makes it unless the test brings it.
    std::shared_ptr<HomeMenuItem> makeItem(double width = 512, double height = 354,
                                           std::shared_ptr<display::MovieClip> given = nullptr) {
        HomeMenuItem::ItemWidth = width;
        HomeMenuItem::ItemHeight = height;
        art = given ? given : appLibrary()->createClip("Collage");
        animation = art->getChildByNameAs<display::MovieClip>("animation");
        caption = art->getChildByNameAs<display::TextField>("text");
        auto item = std::make_shared<HomeMenuItem>(Constants::CollageColor, "CollageScreen", art);
        root->addChild(item);
        return item;
    }

    std::shared_ptr<display::MovieClip> art;
    std::shared_ptr<display::MovieClip> animation;
    std::shared_ptr<display::TextField> caption;
};

TEST_F(HomeMenuItemTest, TheArtIsCentredOnARectangleOfThePaintersColour) {
    struct Case {
        double width, height;
        display::Point margin;  // a point of the rectangle that the art leaves free
    };
    // The Collage art is drawn about 512 x 354: wider and taller tiles leave room beside it.
    for (const auto& c : {Case{712, 354, {20, 177}}, Case{256, 400, {128, 15}}}) {
        SCOPED_TRACE(c.width);
        auto item = makeItem(c.width, c.height);
        EXPECT_DOUBLE_EQ(art->scaleX(), art->scaleY());
        auto bounds = item->getBounds(root.get());
        EXPECT_DOUBLE_EQ(bounds.width, c.width);
        EXPECT_DOUBLE_EQ(bounds.height, c.height);
        // In proportion, as large as fits, in the middle.
        auto drawn = art->getBounds(item.get());
        EXPECT_NEAR(drawn.x + drawn.width / 2, c.width / 2, 1e-9);
        EXPECT_NEAR(drawn.y + drawn.height / 2, c.height / 2, 1e-9);
        // The larger of the two ratios being 1 means that one side reaches the tile's edges while
        // the other does not overflow.
        EXPECT_NEAR(std::max(drawn.width / c.width, drawn.height / c.height), 1, 1e-9);
        // At 712 x 354 the art keeps scale 1 and leaves about 100 on either side, so x = 20 is
        // bare; at 256 x 400 it halves to about 177 tall and leaves some 111 above, so y = 15 is
        // bare.
        EXPECT_EQ(pixel(c.margin), Constants::CollageColor);
        root->removeChild(*item);
    }
}

TEST_F(HomeMenuItemTest, EveryTapNamesThePainterScreen) {
    auto item = makeItem();
    std::vector<std::string> clicked;
    item->Clicked().subscribe([&](const std::string& screen) { clicked.push_back(screen); });
    tap({256, 177});
    tap({10, 340});
    EXPECT_EQ(clicked, (std::vector<std::string>{"CollageScreen", "CollageScreen"}));
}

TEST_F(HomeMenuItemTest, TheAnimationRestsUntilItIsPlayedThroughOnce) {
    auto playing = appLibrary()->createClip("Collage");
    // The clip is handed over already running from frame 3, so the checks below prove that the
    // item itself rewinds and stops it.
    playing->getChildByNameAs<display::MovieClip>("animation")->gotoAndPlay(3);
    auto item = makeItem(512, 354, playing);
    EXPECT_EQ(animation->currentFrame(), 1);
    EXPECT_FALSE(animation->isPlaying());
    frames(5);
    EXPECT_EQ(animation->currentFrame(), 1);

    item->playAnimation();
    frames(1);
    EXPECT_EQ(animation->currentFrame(), 2);
    // From frame 2, this many more frames would bring a looping clip round to frame 2 again, so
    // ending on the last frame shows that it ran once and stopped.
    frames(animation->totalFrames());
    EXPECT_EQ(animation->currentFrame(), animation->totalFrames());
    EXPECT_FALSE(animation->isPlaying());
}

// A parent reads the captions at arm's length: their capitals stand at least 2 mm tall on every
// screen (Andika's capitals are 0.725 of its size), within the tile; a tablet keeps the asset's size.
TEST_F(HomeMenuItemTest, CaptionCapitalsStandAtLeastTwoMillimetresTallWithinTheTile) {
    struct Case {
        int width, height;
        double dpi;
    };
    for (const auto& c : {Case{1024, 768, 132}, Case{2048, 1536, 264}, Case{800, 480, 160},
                          Case{960, 640, 326}, Case{1136, 640, 326}, Case{1920, 1080, 480}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        start({.width = c.width, .height = c.height, .dpi = c.dpi});
        const auto& content = kestrel::Device::contentSize();
        auto item = makeItem(content.width / 2, content.height / 2);
        ASSERT_TRUE(caption);
        ASSERT_GT(caption->length(), 0);
        const double size = caption->getTextFormat(0).size.value_or(0);
        // The first and last characters share one size, so the single size read above can stand
        // for the caption.
        EXPECT_EQ(caption->getTextFormat(caption->length() - 1).size, size);
        // The format's size is in the field's own units; the ratio of the height on the root to
        // the unscaled box height converts it to screen pixels.
        const double capitals = size * 0.725 * caption->getBounds(root.get()).height / caption->boxHeight();
        // 2 mm is 2 / 25.4 inch: about 10.4 pixels at 132 dpi and 37.8 at 480.
        EXPECT_GE(capitals, 2 / 25.4 * c.dpi);
        if (c.dpi == 132) {
            EXPECT_EQ(size, 38);
        }
        const auto box = caption->getBounds(item.get());
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.bottom(), content.height / 2 + 1e-9);
        root->removeChild(*item);
    }
}

TEST_F(HomeMenuItemTest, DisposeLetsGoOfTheArtAndTheSubscribers) {
    auto item = makeItem();
    int clicks = 0;
    item->Clicked().subscribe([&](const std::string&) { ++clicks; });
    item->dispose();
    EXPECT_EQ(item->numChildren(), 0);
    EXPECT_EQ(art->parent(), nullptr);
    EXPECT_EQ(item->Clicked().subscriberCount(), 0u);
    // The fixture still holds the animation clip, so it can be checked that playing a disposed
    // item leaves it at rest.
    item->playAnimation();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace smudge::testing
