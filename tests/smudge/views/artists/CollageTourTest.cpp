// The child's road through the Collage mode, as tests/scripts/collage_tour.txt drives the real app:
// from the intro to a saved picture, and what the store and the files hold afterwards.
#include "smudge/views/artists/CollageScreen.h"

#include "smudge/canvas/SnapshotManager.h"
#include "smudge/controls/Subset.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/HomeScreen.h"
#include "smudge/views/IntroScreen.h"
#include "smudge/views/artists/PainterFixture.h"

#include <QByteArray>
#include <QImage>

#include <fstream>
#include <iterator>

namespace smudge::testing {
namespace {

class CollageTourTest : public PainterFixture {
protected:
    // Presses the part in the open palette and lets it go at `drop` on the stage.
    void dragFromPalette(const CollageScreen& screen, const std::string& part, display::Point drop) {
        // A failed ASSERT returns only from this helper. The test goes on, and its later checks on
        // the canvas fail too.
        auto open = palettesOf(screen)->current();
        ASSERT_TRUE(open);
        auto picked = ViewsFixture::findAsset(*open->subset(), part);
        ASSERT_TRUE(picked);
        drag(pointOn(*picked), drop);
    }

    // Reads the file's raw bytes. One that cannot be opened gives an empty vector, which the size
    // and decoding checks then report.
    std::vector<std::uint8_t> file(const char* folder, const std::string& name) const {
        std::ifstream in(storage / folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(CollageTourTest, FromTheIntroToASavedPictureAndBackHome) {
    CollageScreen::registerScreen();
    navigator()->push<IntroScreen>();
    // Plays the intro frame by frame until the home screen is current, for at most 400 x 0.025 =
    // 10 seconds; the ASSERT below catches an intro that never ends.
    for (int i = 0; i < 400 && !current<HomeScreen>(); ++i) advance(0.025);
    auto home = current<HomeScreen>();
    ASSERT_TRUE(home);
    advance(1.5);

    tap(*ViewsFixture::findAsset(*home, "Collage"));
    advance(2.5);
    auto screen = current<CollageScreen>();
    ASSERT_TRUE(screen);

    tap(*toolOf(*screen, "eyes"));
    advance(0.3);
    dragFromPalette(*screen, "CollageEyes_1", {560, 330});
    tap(*toolOf(*screen, "faces"));
    advance(0.3);
    dragFromPalette(*screen, "CollageFaces_3", {580, 420});
    tap(*toolOf(*screen, "backgroundColors"));
    advance(0.3);
    tap(*palettesOf(*screen)->current()->subset()->getChildByName("swatch_8"));
    advance(0.5);
    // The colour is checked before the step back undoes it. The swatch was the last change, so
    // both parts stay on the canvas.
    EXPECT_EQ(backgroundOf(*screen)->currentBackgroundColor(), 0x9ED8F5);
    tapItem(*screen, "stepBack");
    advance(0.5);

    tap(*infoButtonOf(*screen));
    advance(1);
    auto page = current<ArtistInfoScreen>();
    ASSERT_TRUE(page);
    tapItem(*page, "close");
    advance(1);
    // The same object, not merely another Collage screen: the picture has to survive the visit to
    // the info page.
    ASSERT_EQ(current<CollageScreen>(), screen);

    // What the child leaves on the canvas.
    const std::int32_t color = backgroundOf(*screen)->currentBackgroundColor();
    std::vector<ShapeSpec> onCanvas;
    for (const auto& part : partsOf(*screen)->children())
        onCanvas.emplace_back(part->className(), part->scaleX(), part->x(), part->y());
    ASSERT_EQ(onCanvas.size(), 2u);
    // The face was dragged in after the eyes and still comes first: it has gone beneath them. The
    // saved record has to keep this order, because reopening stacks the parts in it.
    EXPECT_EQ(onCanvas[0].qualifiedName, "CollageFaces_3");
    EXPECT_EQ(onCanvas[1].qualifiedName, "CollageEyes_1");

    tapItem(*screen, "home");
    // First the question whether to save. Once answered it gives way to a dialog with the outcome,
    // so the count is one both times.
    ASSERT_EQ(dialogs().size(), 1u);
    answer(true, "Mi cara ñ");
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(textOf(*dialogs().front(), "message"), "Cuadro guardado correctamente");
    answer(true);
    advance(1.5);
    EXPECT_TRUE(current<HomeScreen>());
    // Files and records are written in the background, so the store is read only when that work is
    // done.
    settle();

    const auto list = gallery();
    ASSERT_EQ(list.size(), 1u);
    // The typed name includes a letter outside ASCII, which must come unchanged through the text
    // field and the store, in the list entry and in the record alike.
    EXPECT_EQ(list[0]->name, "Mi cara ñ");
    EXPECT_EQ(list[0]->screen, "CollageScreen");
    auto record = store->getObject(list[0]->id).record<ShapeCanvasSnapshot>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Mi cara ñ");
    EXPECT_EQ(record->backgroundColor, color);
    ASSERT_EQ(record->shapes.size(), onCanvas.size());
    for (std::size_t i = 0; i < onCanvas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record->shapes[i]->qualifiedName, onCanvas[i].qualifiedName);
        EXPECT_EQ(record->shapes[i]->scale, onCanvas[i].scale);
        EXPECT_EQ(record->shapes[i]->x, onCanvas[i].x);
        EXPECT_EQ(record->shapes[i]->y, onCanvas[i].y);
    }

    // 194 x 147.9...: the bitmap keeps the whole pixels.
    const display::Rect thumbnail = SnapshotManager::thumbnailBounds();
    EXPECT_EQ(thumbnail.width, 194);
    // The raw thumbnail is a header followed by 4 bytes for each pixel: 4 x 194 x 147 = 114072
    // bytes. The fraction of the height is cut off, not rounded up to 148.
    EXPECT_EQ(file(Constants::ThumbnailFolder, record->thumbnail).size(),
              BitmapDataUtil::RawHeaderBytes + 4u * 194 * 147);
    const auto jpeg = file(Constants::ContentFolder, record->picture);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(
        QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())), "JPEG"));
    // The full picture has the thumbnail's proportions: 194 x 658 / 863 is about 147.9. JPEG
    // changes pixel values slightly, so only the format and the size are checked.
    EXPECT_EQ(picture.size(), QSize(863, 658));
}

}  // namespace
}  // namespace smudge::testing
