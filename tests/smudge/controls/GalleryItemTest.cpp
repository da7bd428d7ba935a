/*
 * Checks one slot of the gallery, from an empty place through a loaded thumbnail to the unloaded
 * state. Most tests seed a stored picture, in some cases replace or damage its thumbnail file,
 * then put a slot on the stage and load it. What the slot shows is judged by the children it has,
 * by its bitmap and by single pixels. The file must be changed before load(), because that is the
 * call that reads it.
 */
#include "smudge/controls/GalleryItem.h"

#include "display/Shape.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/GalleryFixture.h"

#include <functional>

namespace smudge::testing {
namespace {

class GalleryItemTest : public GalleryFixture {
public:
    // A slot of the picture on the stage at (100, 100).
    std::shared_ptr<GalleryItem> slotFor(std::shared_ptr<SnapshotSummary> summary) {
        // A null summary is allowed and makes an empty slot.
        auto item = std::make_shared<GalleryItem>(std::move(summary));
        item->setPosition(100, 100);
        root->addChild(item);
        return item;
    }

    // The icon is found by its type among the slot's children, and null means that the slot shows
    // none.
    static std::shared_ptr<display::MovieClip> iconOf(const GalleryItem& item) {
        for (const auto& child : item.children())
            if (auto clip = std::dynamic_pointer_cast<display::MovieClip>(child)) return clip;
        return nullptr;
    }
    // The placeholder is likewise found by type, as the first Shape child. Its absence shows that
    // a thumbnail has taken its place.
    static std::shared_ptr<display::Shape> placeholderOf(const GalleryItem& item) {
        for (const auto& child : item.children())
            if (auto shape = std::dynamic_pointer_cast<display::Shape>(child)) return shape;
        return nullptr;
    }
};

TEST_F(GalleryItemTest, AnEmptySlotIsATranslucentWhitePlace) {
    auto item = slotFor(nullptr);
    // Loading a slot without a picture must change nothing: the placeholder stays its one child.
    item->load();
    ASSERT_EQ(item->numChildren(), 1);
    auto place = placeholderOf(*item);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->getBounds(item.get()), SnapshotManager::thumbnailBounds());
    EXPECT_EQ(place->alpha(), 0.3);
    EXPECT_FALSE(item->bitmapData());
}

TEST_F(GalleryItemTest, ALoadedSlotShowsTheThumbnailAndThePaintersFace) {
    struct Case {
        DeviceSetup device;
        const char* screen;
        const char* icon;  // none when null
        double width;      // design pixels
    };
    // The Sketch row has no face. The last row repeats the Bloom one on another screen, so that
    // sizes wrongly given in screen pixels would show up.
    const std::vector<Case> cases{
        {{}, "CollageScreen", "CollageAnimation", 30},
        {{}, "SplatterScreen", "SplatterAnimation", 30},
        {{}, "BloomScreen", "BloomAnimation", 40},
        {{}, "PosterScreen", "PosterAnimation", 34},
        {{}, "SketchScreen", nullptr, 0},
        {{.width = 800, .height = 480, .dpi = 160}, "BloomScreen", "BloomAnimation", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        startDevice(c.device);
        // The scale and the slot's bounds are read after the device of this case has started,
        // since the expected sizes must be those of its screen.
        const double s = kestrel::Device::scaleFactor();
        const display::Rect bounds = SnapshotManager::thumbnailBounds();
        auto item = slotFor(seed(1, c.screen)[0]);
        item->load();

        ASSERT_TRUE(item->bitmapData());
        EXPECT_EQ(item->bitmapData()->width(), int(bounds.width));
        EXPECT_EQ(item->bitmapData()->height(), int(bounds.height));
        EXPECT_FALSE(placeholderOf(*item));
        EXPECT_EQ(item->name(), "Picture 0");
        // The slot stands at (100, 100), so the middle of its thumbnail is half its size further
        // on. Reading the stage there shows that the picture is really drawn, not just loaded.
        EXPECT_EQ(pixel({100 + bounds.width / 2, 100 + bounds.height / 2}), thumbnailColor(0));

        auto icon = iconOf(*item);
        if (!c.icon) {
            EXPECT_FALSE(icon);
            // A screen without a face has no icon to measure, so the remaining checks are passed
            // over.
            continue;
        }
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->assetClass(), c.icon);
        EXPECT_EQ(icon->currentFrame(), 1);
        EXPECT_FALSE(icon->isPlaying());
        EXPECT_TRUE(icon->cacheAsBitmap());
        // The width is given in design pixels: at a scale of 2, a face of 30 would be 60 wide. The
        // equal scales below keep its proportions.
        EXPECT_NEAR(icon->width(), c.width * s, 1e-6);
        EXPECT_NEAR(icon->scaleX(), icon->scaleY(), 1e-9);
        EXPECT_NEAR(icon->x(), bounds.width / 2, 1e-6);
        // Half the icon's own height is added because its position is that of its middle. Its top
        // edge thus lies 7 design pixels under the thumbnail.
        EXPECT_NEAR(icon->y(), bounds.height + 7 * s + icon->height() / 2, 1e-6);
    }
}

TEST_F(GalleryItemTest, AThumbnailThatCannotBeReadLeavesThePlaceWithTheFace) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::vector<Case> cases{
        {"missing", [](const auto& file) { std::filesystem::remove(file); }},
        {"short", [](const auto& file) { std::filesystem::resize_file(file, 4 * 100); }},
        {"empty", [](const auto& file) { std::filesystem::resize_file(file, 0); }},
        {"a folder",
         [](const auto& file) {
             // A directory takes the file's name, so the path exists and yet cannot be read as a
             // thumbnail.
             std::filesystem::remove(file);
             std::filesystem::create_directories(file);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDevice({});
        auto summary = seed(1)[0];
        c.damage(storage / Constants::ThumbnailFolder / summary->thumbnail);
        auto item = slotFor(summary);
        item->load();
        EXPECT_FALSE(item->bitmapData());
        EXPECT_TRUE(placeholderOf(*item));
        ASSERT_TRUE(iconOf(*item));
        EXPECT_EQ(iconOf(*item)->assetClass(), "CollageAnimation");
        // The slot keeps its summary although there is nothing to show, so it still stands for the
        // picture.
        EXPECT_EQ(item->summary(), summary);
    }
}

TEST_F(GalleryItemTest, AThumbnailOfAnotherScreenIsScaledToTheSlot) {
    const display::Rect slot = SnapshotManager::thumbnailBounds();
    // The thumbnail with a size is red and the picture's JPEG is blue, so the colour shown tells
    // which of the two was used.
    const std::uint32_t red = 0xC83214, blue = 0x1432C8;
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>()> thumbnail;
        std::uint32_t shown;
    };
    const std::vector<Case> cases{
        {"with its size, half the slot's",
         [&] {
             // The file carries its own size, so half the slot's width and height can be scaled up
             // by two. Red must show although a readable JPEG is there too.
             display::BitmapData small(int(slot.width / 2), int(slot.height / 2), false, 0xFF000000 | red);
             return BitmapDataUtil::fileBytes(small);
         },
         red},
        // Read at the slot's size it would be scrambled: the picture's JPEG shows instead.
        {"from before sizes were kept, of a larger screen",
         [&] { return display::BitmapData(int(slot.width) + 30, int(slot.height) + 20, false).getPixels(); },
         blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto summary = seed(1)[0];
        writeFile(storage / Constants::ThumbnailFolder / summary->thumbnail, c.thumbnail());
        // The summary names the thumbnail; the name of the JPEG is in the full record, so that is
        // fetched from the store.
        auto record = store->getObject(summary->id).record<Snapshot>();
        writeFile(storage / Constants::ContentFolder / record->picture,
                  BitmapDataUtil::jpgEncode(display::BitmapData(600, 450, false, 0xFF000000 | blue)));
        auto item = slotFor(summary);
        item->load();
        ASSERT_TRUE(item->bitmapData());
        EXPECT_EQ(item->bitmapData()->width(), int(slot.width));
        EXPECT_EQ(item->bitmapData()->height(), int(slot.height));
        const std::uint32_t middle = item->bitmapData()->getPixel(int(slot.width / 2), int(slot.height / 2));
        // The shifts pick out blue, green and red in turn. Each may be off by 4, as JPEG coding
        // and scaling do not keep colours exact.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((middle >> shift) & 0xFF), int((c.shown >> shift) & 0xFF), 4);
        EXPECT_FALSE(placeholderOf(*item));
    }
}

TEST_F(GalleryItemTest, AThumbnailOfAnotherShapeShowsWholeOnWhatItsCanvasShowsAroundIt) {
    // Twice as wide as the slot's shape, on a yellow background, with a green mark at its left
    // end and a red one at its right: halved, it spans the slot's width at half its height, with
    // a margin above and below.
    const display::Rect slot = SnapshotManager::thumbnailBounds();
    const int width = int(slot.width) * 2, height = int(slot.height / 2);
    display::BitmapData wide(width, height, false, 0xFFFFE66D);
    // The marks stop 4 pixels short of the top and bottom, so those two edges are yellow along
    // their whole length. Halved, the marks are still 4 pixels wide, enough for the samples taken
    // near the slot's sides.
    wide.fillRect({0, 4, 8, double(height - 8)}, 0xFF00C000);
    wide.fillRect({double(width - 8), 4, 8, double(height - 8)}, 0xFFC00000);
    struct Case {
        const char* screen;
        std::uint32_t margin;
    };
    const Case cases[] = {
        {"SplatterScreen", 0xEAE4D6},  // its paper
        {"PosterScreen", 0xFFFFFF},    // white paper
        {"CollageScreen", 0xFFE66D},   // the picture's background, from its edges
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each case starts the device again, so that a slot from the case before cannot be part of
        // this one.
        startDevice({});
        auto summary = seed(1, c.screen)[0];
        writeFile(storage / Constants::ThumbnailFolder / summary->thumbnail, BitmapDataUtil::fileBytes(wide));
        auto item = slotFor(summary);
        item->load();
        ASSERT_TRUE(item->bitmapData());
        const auto& shown = *item->bitmapData();
        const int middle = int(slot.height / 2);
        // Green at the left end and red at the right show that the picture was fitted whole:
        // filling the slot's height instead would have cut both marks off.
        EXPECT_EQ(shown.getPixel(1, middle), 0x00C000u);
        EXPECT_EQ(shown.getPixel(int(slot.width) - 2, middle), 0xC00000u);
        // The samples in opposite corners lie above and below the picture, so both margins must
        // have the colour expected for the screen.
        EXPECT_EQ(shown.getPixel(1, 1), c.margin);
        EXPECT_EQ(shown.getPixel(int(slot.width) - 2, int(slot.height) - 2), c.margin);
    }
}

TEST_F(GalleryItemTest, UnloadingEmptiesTheSlotForGood) {
    auto item = slotFor(seed(1)[0]);
    item->load();
    // The bitmap and the icon are kept here because the slot lets go of both, and what became of
    // them is checked after unload().
    auto thumbnail = item->bitmapData();
    auto icon = iconOf(*item);
    item->unload();

    EXPECT_FALSE(item->summary());
    EXPECT_FALSE(item->bitmapData());
    // Letting go is not enough: the pixels must be disposed of, and the icon must give up its
    // cached bitmap, so that a closed gallery does not hold their memory.
    EXPECT_TRUE(thumbnail->disposed());
    EXPECT_FALSE(icon->cacheAsBitmap());
    ASSERT_EQ(item->numChildren(), 1);
    EXPECT_TRUE(placeholderOf(*item));
    EXPECT_EQ(item->name(), "");
    // The summary went with the unloading, so a second load() has nothing to read and leaves the
    // placeholder alone.
    item->load();
    EXPECT_EQ(item->numChildren(), 1);
}

}  // namespace
}  // namespace smudge::testing
