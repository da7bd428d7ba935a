/*
 * Saves a canvas through SnapshotManager into a real store and checks what a save leaves behind:
 * the canvas record, its summary in the gallery list, and the thumbnail and picture files. Most
 * tests put shapes or a colour on the canvas, call saveAs, which returns once the writing is over,
 * and compare the returned record with what the store or the storage folder holds. The thumbnail
 * size is tested separately, on three screen sizes.
 */
#include "smudge/canvas/SnapshotManager.h"

#include "display/BitmapData.h"
#include "smudge/Constants.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/storage/RecordAliases.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <QByteArray>

#include <cmath>
#include <fstream>
#include <iterator>

namespace smudge::testing {
namespace {

// The name of the painter screen the canvas is saved from, as the gallery list keeps it.
constexpr const char* Screen = "CollageScreen";

// The Collage canvas of the fixture, with the app's store and writer queue in
// the fixture's storage folder.
class SnapshotManagerTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        useRealStore();
        makeCanvas();
    }

    // Writes still under way are let finish before the canvas and then the store go, and the base
    // fixture, on which both were set up, is torn down last.
    void TearDown() override {
        settle();
        canvas->dispose();
        store.reset();
        CanvasFixture::TearDown();
    }

    // Saves the canvas and waits until the save has ended.
    std::shared_ptr<ShapeCanvasSnapshot> saveAs(const std::string& name) {
        SnapshotManager manager(*canvas, Screen);
        // Stays empty until the callback runs, so a save that never reports an end fails the check
        // below just as one that ends badly does. The callback holds a reference to this local, so
        // settle() has to come before the return.
        std::optional<WriteOutcome::Kind> outcome;
        manager.takeSnapshot(name).save([&outcome](const WriteOutcome& ended) { outcome = ended.kind; });
        // Fetched before the manager is disposed; the shared pointer keeps the record alive for
        // the caller. The cast gives null for another kind of snapshot.
        auto record = std::dynamic_pointer_cast<ShapeCanvasSnapshot>(manager.snapshot());
        manager.dispose();
        settle();
        // EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(outcome, WriteOutcome::Kind::Written);
        return record;
    }

    std::vector<std::shared_ptr<SnapshotSummary>> gallery() {
        return store->getObject(Constants::SnapshotSummaryListKey).records<SnapshotSummary>();
    }

    // A file that cannot be opened gives an empty vector, so the callers' size checks catch it.
    std::vector<std::uint8_t> file(const char* folder, const std::string& name) const {
        std::ifstream in(storage / folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// The other two widths follow the same sum with the gap scaled by the screen height over 768:
// (2048 - 5 x 100) / 4 = 387, and (480 - 5 x 20.83) / 4 = 93.96, which rounds to 94.
TEST_F(SnapshotManagerTest, ThumbnailsAreAFourthOfTheGalleryInTheCanvasProportions) {
    struct Case {
        int width, height;
        double dpi;
        double thumbnailWidth;
    };
    // 1024: (1024 - 5 x 50) / 4 = 193.5, a half that goes up.
    for (const auto& c : {Case{1024, 768, 132, 194}, Case{2048, 1536, 264, 387}, Case{480, 320, 160, 94}}) {
        SCOPED_TRACE(c.width);
        // The three fields are changed in a copy of the current facts, which must be set before
        // the device is initialised and the bounds are read.
        host::DeviceFacts facts = host::DeviceFacts::current();
        facts.screenWidth = c.width;
        facts.screenHeight = c.height;
        facts.dpi = c.dpi;
        host::DeviceFacts::set(facts);
        kestrel::Device::init(*stage, 1024, 768);
        kestrel::Device::setToolbarHeight(kestrel::Device::standardToolbarHeight());
        const display::Rect bounds = SnapshotManager::thumbnailBounds();
        EXPECT_EQ(bounds.x, 0);
        EXPECT_EQ(bounds.y, 0);
        EXPECT_EQ(bounds.width, c.thumbnailWidth);
        // The height is derived from the width after rounding and keeps its own fraction, hence a
        // comparison of doubles.
        EXPECT_DOUBLE_EQ(bounds.height, c.thumbnailWidth * PainterLayout::measure().canvasHeight /
                                            PainterLayout::measure().canvasWidth);
    }
}

TEST_F(SnapshotManagerTest, TheRecordHoldsTheShapesBottomUpAndAnUnchangedBackground) {
    recovered("CollageEyes_1", 300, 200)->setScale(2);
    recovered("CollageFaces_1", 10.5, 20.25);
    recovered("CollageEyes_1", -5, 590);

    auto record = saveAs("Mi cara ñ");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Mi cara ñ");
    // No test step has coloured the background, so the record carries -1, which no 24-bit colour
    // can equal.
    EXPECT_EQ(record->backgroundColor, -1);
    struct Spec {
        std::string qualifiedName;
        double scale, x, y;
    };
    // In the order of adding, so the shape on top comes last. Those not given a scale are stored
    // with 1.
    const std::vector<Spec> expected = {
        {"CollageEyes_1", 2, 300, 200}, {"CollageFaces_1", 1, 10.5, 20.25}, {"CollageEyes_1", 1, -5, 590}};
    ASSERT_EQ(record->shapes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record->shapes[i]->qualifiedName, expected[i].qualifiedName);
        EXPECT_EQ(record->shapes[i]->scale, expected[i].scale);
        EXPECT_EQ(record->shapes[i]->x, expected[i].x);
        EXPECT_EQ(record->shapes[i]->y, expected[i].y);
    }

    // What the store gives back is the same record.
    auto stored = store->getObject(record->id).record<ShapeCanvasSnapshot>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->date, record->date);
    EXPECT_EQ(stored->thumbnail, record->thumbnail);
    EXPECT_EQ(stored->picture, record->picture);
    ASSERT_EQ(stored->shapes.size(), expected.size());
    // The face is the one shape of its kind here, so its name at index 1 shows that it kept its
    // middle place in the store.
    EXPECT_EQ(stored->shapes[1]->qualifiedName, "CollageFaces_1");
}

// Both cases run on the same canvas, so the second save must also replace the colour that the
// first one stored.
TEST_F(SnapshotManagerTest, TheLastColourGivenToTheBackgroundIsStored) {
    struct Case {
        std::uint32_t color;
        std::int32_t stored;
    };
    // Black is a colour like any other, not the marker of an unchanged background.
    for (const auto& c : {Case{0xFF5865, 0xFF5865}, Case{0x000000, 0}}) {
        SCOPED_TRACE(c.color);
        background->setBackgroundColor(c.color);
        EXPECT_EQ(saveAs("fondo")->backgroundColor, c.stored);
    }
}

TEST_F(SnapshotManagerTest, EachSaveGoesToTheFrontOfTheGalleryAsItsOwnPicture) {
    auto first = saveAs("uno");
    auto second = saveAs("");
    auto list = gallery();
    ASSERT_EQ(list.size(), 2u);
    // Newest first, the order in which the gallery must list them.
    const std::shared_ptr<ShapeCanvasSnapshot> records[] = {second, first};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i]->id, records[i]->id);
        EXPECT_EQ(list[i]->date, records[i]->date);
        EXPECT_EQ(list[i]->name, records[i]->name);
        EXPECT_EQ(list[i]->thumbnail, records[i]->thumbnail);
        EXPECT_EQ(list[i]->screen, Screen);
    }
    // The canvas does not change between the two saves, so the ids and file names cannot come from
    // its content alone; equal names would let the second save overwrite the first one's files.
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->thumbnail, second->thumbnail);
    EXPECT_NE(first->picture, second->picture);
    EXPECT_NE(first->thumbnail, first->picture);
}

TEST_F(SnapshotManagerTest, TheFilesAreAThumbnailOfTheGallerySizeAndAJpegOfTheCanvas) {
    background->setBackgroundColor(0x00FF00);
    advance(500);
    // A red face in the middle of the drawing area, grown to 200 x 100.
    recovered("CollageFaces_1", 300, 250)->setScale(10);

    auto record = saveAs("Mi cara");
    settle();

    const display::Rect bounds = SnapshotManager::thumbnailBounds();
    const auto raw = file(Constants::ThumbnailFolder, record->thumbnail);
    // The raw file is a header and four bytes a pixel, uncompressed. The casts drop the fraction
    // of the height, as files hold whole rows.
    EXPECT_EQ(raw.size(),
              BitmapDataUtil::RawHeaderBytes + 4u * std::size_t(bounds.width) * std::size_t(bounds.height));
    auto thumbnail =
        BitmapDataUtil::getFromByteArrayFile(Constants::ThumbnailFolder, record->thumbnail, bounds);
    EXPECT_EQ(thumbnail->getPixel32(2, 2), 0xFF00FF00u);
    // The face spans 300 to 500 across and 250 to 350 down, so the middle of the canvas, (400,
    // 300), lies inside it at thumbnail size too.
    EXPECT_EQ(thumbnail->getPixel(int(bounds.width / 2), int(bounds.height / 2)), 0xFF0000u);

    const auto jpeg = file(Constants::ContentFolder, record->picture);
    ASSERT_GE(jpeg.size(), 2u);
    // FF D8 are the two bytes that open every JPEG file.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    QImage picture = QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())), "JPEG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 800);
    EXPECT_EQ(picture.height(), 600);
    // JPEG is lossy, so a channel may be off by up to 7 levels.
    auto near = [](QRgb pixel, std::uint32_t rgb) {
        return std::abs(qRed(pixel) - int(rgb >> 16 & 0xFF)) < 8 &&
               std::abs(qGreen(pixel) - int(rgb >> 8 & 0xFF)) < 8 &&
               std::abs(qBlue(pixel) - int(rgb & 0xFF)) < 8;
    };
    EXPECT_TRUE(near(picture.pixel(20, 20), 0x00FF00));
    EXPECT_TRUE(near(picture.pixel(400, 300), 0xFF0000));
    EXPECT_TRUE(near(picture.pixel(790, 590), 0x00FF00));
}

// If the magnification got into the picture, it would come out at 1600 x 1200.
TEST_F(SnapshotManagerTest, ACanvasShownMagnifiedIsSavedAtItsOwnSize) {
    canvas->setScaleX(2);
    canvas->setScaleY(2);
    auto record = saveAs("grande");
    settle();
    const auto jpeg = file(Constants::ContentFolder, record->picture);
    QImage picture =
        QImage::fromData(QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())));
    // A picture that fails to decode has the size 0 x 0, so this covers that case as well.
    EXPECT_EQ(picture.size(), QSize(800, 600));
}

}  // namespace
}  // namespace smudge::testing
