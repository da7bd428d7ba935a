// Printing a picture, or saving it as a PNG, from the painting screen behind the parental gate, and
// the picture it prints: at print size, drawn again from its parts where it has parts, and the
// same picture as the one saved in the gallery.

#include "host/media/HostMediaPlatform.h"
#include "kestrel/media/DeviceMediaService.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/controls/Subset.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/PictureForAdults.h"
#include "smudge/services/PrintQualityPicture.h"
#include "smudge/services/PrintRenderers.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/BlockDifference.h"
#include "smudge/views/artists/PainterFixture.h"
#include "smudge/views/artists/PosterScreen.h"
#include "smudge/views/artists/SplatterScreen.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QImageReader>

namespace smudge::testing {
namespace {

using Bitmap = std::shared_ptr<display::BitmapData>;

// `picture` scaled smoothly to exactly width x height.
Bitmap scaledTo(const display::BitmapData& picture, int width, int height) {
    auto out = std::make_shared<display::BitmapData>(width, height, false, 0xFFFFFFFF);
    const auto matrix =
        display::Matrix::scaling(double(width) / picture.width(), double(height) / picture.height());
    out->draw(picture, &matrix, display::BlendMode::Normal, true);
    return out;
}

class PrintOrSaveTest : public PainterFixture {
public:
    void SetUp() override {
        PainterFixture::SetUp();
        installMediaWithoutCameraOrLibrary();
        kestrel::Kestrel::locator()->Register<kestrel::DeviceMediaService, kestrel::IMediaService>();
        CollageScreen::registerScreen();
        SplatterScreen::registerScreen();
        PosterScreen::registerScreen();
        BloomScreen::registerScreen();
        // The user's Pictures folder, inside the test's folder.
        if (const char* home = std::getenv("HOME")) home_ = home;
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) config_ = config;
        setenv("HOME", storage.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        pictures = storage / "Pictures";
    }
    void TearDown() override {
        if (home_) setenv("HOME", home_->c_str(), 1);
        if (config_) setenv("XDG_CONFIG_HOME", config_->c_str(), 1);
        for (const char* screen : {ScreenRegistry::CollageScreen, ScreenRegistry::BloomScreen})
            PrintRenderers::remove(screen);
        PainterFixture::TearDown();
        host::IMediaPlatform::install(nullptr);
    }

    std::shared_ptr<ArtistScreen> open(const char* screen) {
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        ScreenRegistry::open(screen, *navigator(), {});
        auto opened = current<ArtistScreen>();
        advance(2);
        return opened;
    }
    void stroke(ArtistScreen& screen, std::uint32_t colour, display::Point from, display::Point to) {
        find<AbstractDrawingLayer>(screen)->setBrushColor(colour);
        drag(on(screen, from.x, from.y), on(screen, to.x, to.y), 0.5);
    }

    std::shared_ptr<display::DisplayObjectContainer> panel(const std::string& assetClass) const {
        for (const auto& open : dialogs())
            if (open->className() == assetClass) return open;
        return nullptr;
    }
    // Types the sum the gate asks, right or wrong, with the terms ticked.
    void answerGate(bool right) {
        auto gate = panel("ParentalControl");
        ASSERT_TRUE(gate);
        EXPECT_EQ(textOf(*gate, "captionTxt"), ParentalGate::PrintOrSaveCaption);
        tap(*gate->getChildByName("policyCheck"));
        const std::string question = textOf(*gate, "resultTxt");
        const int sum = std::stoi(question.substr(0, 1)) + std::stoi(question.substr(2, 1)) + (right ? 0 : 1);
        for (char digit : std::to_string(sum)) tap(*gate->getChildByName(std::string("btnCP_") + digit));
        advance(1);
    }
    std::vector<std::filesystem::path> pngs() const {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(pictures))
            for (const auto& entry : std::filesystem::directory_iterator(pictures))
                found.push_back(entry.path());
        return found;
    }

    std::filesystem::path pictures;

protected:
    std::optional<std::string> home_, config_;
};

// The painter's print item: behind the gate, a changed picture is saved first (once: while it
// stays as saved, the next print uses the same picture), and the PNG is at print size.
TEST_F(PrintOrSaveTest, APrintFromThePaintingSavesAChangedPictureOnceThenOffersTheChoice) {
    auto screen = open(ScreenRegistry::CollageScreen);
    placePart(*screen, "faces", "CollageFaces_1", {0.5, 0.5});

    tapItem(*screen, "print");
    advance(0.4);
    answerGate(true);
    auto question = panel("SaveCanvasConfirmationAlert");
    ASSERT_TRUE(question) << "a changed picture is saved before it is printed";
    answer(true, "Mi cara");
    answer(true);  // "Cuadro guardado correctamente"
    ASSERT_EQ(gallery().size(), 1u);
    EXPECT_EQ(gallery()[0]->name, "Mi cara");
    auto choices = panel("PictureForAdultsDialog");
    ASSERT_TRUE(choices);
    tap(*choices->getChildByName("fileButton"));
    advance(0.4);
    ASSERT_EQ(pngs().size(), 1u);
    EXPECT_EQ(pngs()[0].filename().string().rfind("Mi cara ", 0), 0u) << pngs()[0];
    const QSize size = QImageReader(QString::fromStdString(pngs()[0].string())).size();
    EXPECT_EQ(std::max(size.width(), size.height()), PrintQualityPicture::LongSide);
    answer(true);  // "Cuadro guardado"

    // Unchanged since: straight to the choice, nothing saved again.
    tapItem(*screen, "print");
    advance(0.4);
    answerGate(true);
    EXPECT_FALSE(panel("SaveCanvasConfirmationAlert"));
    ASSERT_TRUE(panel("PictureForAdultsDialog"));
    tap(*panel("PictureForAdultsDialog")->getChildByName("fileButton"));
    advance(0.4);
    answer(true);
    EXPECT_EQ(gallery().size(), 1u);
    EXPECT_EQ(pngs().size(), 2u);

    // Changed again, and "No" to saving it: nothing is printed or saved.
    placePart(*screen, "eyes", "CollageEyes_1", {0.5, 0.4});
    tapItem(*screen, "print");
    advance(0.4);
    answerGate(true);
    ASSERT_TRUE(panel("SaveCanvasConfirmationAlert"));
    answer(false);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(gallery().size(), 1u);
    EXPECT_EQ(current<CollageScreen>(), screen);
}

// The gate keeps the picture where it was: a wrong sum asks nothing and saves nothing, and a new
// picture with nothing on it has nothing to print.
TEST_F(PrintOrSaveTest, AWrongSumOrAnEmptyPictureLeadsNowhere) {
    auto screen = open(ScreenRegistry::CollageScreen);
    tapItem(*screen, "print");
    advance(0.4);
    EXPECT_TRUE(dialogs().empty());

    placePart(*screen, "faces", "CollageFaces_1", {0.5, 0.5});
    tapItem(*screen, "print");
    advance(0.4);
    answerGate(false);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(gallery().empty());
    EXPECT_TRUE(canvasOf(*screen)->state()->dirty());
}

// Printing never costs the unsaved picture its draft: a "No" to saving before the print leaves
// the child on the picture, which comes back after a kill; and a saved picture whose changes came
// back from a draft is saved again before it prints, not printed as it was saved.
TEST_F(PrintOrSaveTest, AnUnsavedPictureKeepsItsDraftAndIsSavedBeforeItPrints) {
    auto screen = open(ScreenRegistry::CollageScreen);
    placePart(*screen, "faces", "CollageFaces_1", {0.5, 0.5});
    tapItem(*screen, "print");
    advance(0.4);
    answerGate(true);
    ASSERT_TRUE(panel("SaveCanvasConfirmationAlert"));
    answer(false);
    settle();
    // Left without a question, as a kill leaves it.
    navigator()->popToRoot();
    advance(1);
    EXPECT_TRUE(canvasOf(*open(ScreenRegistry::CollageScreen))->state()->dirty());
    navigator()->popToRoot();
    advance(1);

    const std::string saved = storePicture(-1, {ShapeSpec("CollageFaces_2", 1, 300, 150)});
    ScreenRegistry::open(ScreenRegistry::CollageScreen, *navigator(), {saved});
    advance(3);
    placePart(*current<ArtistScreen>(), "eyes", "CollageEyes_1", {0.5, 0.4});
    settle();
    navigator()->popToRoot();
    advance(1);
    ScreenRegistry::open(ScreenRegistry::CollageScreen, *navigator(), {saved});
    advance(3);
    auto restored = current<ArtistScreen>();
    ASSERT_TRUE(canvasOf(*restored)->state()->dirty());
    tapItem(*restored, "print");
    advance(0.4);
    answerGate(true);
    ASSERT_TRUE(panel("SaveCanvasConfirmationAlert")) << "the changes are saved before the print";
    answer(true, "Con ojos");
    answer(true);  // "Cuadro guardado correctamente"
    EXPECT_TRUE(panel("PictureForAdultsDialog"));
    ASSERT_EQ(gallery().size(), 1u);
    EXPECT_EQ(gallery()[0]->name, "Con ojos");
}

// Each mode's picture at print size: its long side as a print wants it, in the canvas's
// proportions, the same picture as the JPEG saved in the gallery; a picture of parts is drawn
// again at that size, so its edges are as sharp as the live canvas drawn at that size, where
// the JPEG scaled up blurs them.
TEST_F(PrintOrSaveTest, EveryModePrintsItsSavedPictureAtPrintSizeAndPartsStaySharp) {
    struct Case {
        const char* screen;
        std::function<void(PrintOrSaveTest&, ArtistScreen&)> paint;
        bool drawnAgain;
    };
    const Case cases[] = {
        {ScreenRegistry::CollageScreen,
         [](auto& t, auto& s) {
             backgroundOf(s)->setBackgroundColor(0xFFE66D);
             t.placePart(s, "faces", "CollageFaces_1", {0.5, 0.5});
             t.placePart(s, "eyes", "CollageEyes_1", {0.5, 0.4});
             t.placePart(s, "mouths", "CollageMouths_1", {0.9, 0.9});
         },
         true},
        {ScreenRegistry::BloomScreen,
         [](auto& t, auto& s) {
             t.plant(s, "02", {0.1, 0.15});
             t.plant(s, "01", {0.5, 0.2});
             t.plant(s, "03", {0.9, 0.15});
         },
         true},
        {ScreenRegistry::SplatterScreen,
         [](auto& t, auto& s) {
             t.stroke(s, 0x1E50C8, {0.1, 0.1}, {0.9, 0.9});
         },
         false},
        {ScreenRegistry::PosterScreen,
         [](auto& t, auto& s) {
             const display::Rect b = canvasOf(s)->defaultBounds();
             auto print =
                 std::make_shared<display::BitmapData>(int(b.width), int(b.height), false, 0xFFF0F0F0);
             print->fillRect({0, 0, b.width / 2, b.height / 2}, 0xFF606060);
             find<AbstractDrawingLayer>(s)->setBackgroundBitmapData(print);
             t.stroke(s, 0xC81E1E, {0.1, 0.9}, {0.9, 0.1});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto screen = open(c.screen);
        c.paint(*this, *screen);
        auto canvas = canvasOf(*screen);
        const display::Rect bounds = canvas->defaultBounds();
        const auto size = PrintRenderers::sizeFor(bounds.width, bounds.height, PrintQualityPicture::LongSide);
        // The live canvas drawn at print size.
        display::BitmapData live(size.width, size.height, false, 0xFFFFFFFF);
        const auto matrix = display::Matrix::scaling(size.scale, size.scale);
        live.draw(*canvas, &matrix, nullptr, display::BlendMode::Normal, nullptr, true);

        const auto saved = saveOnTheWayHome(*screen, c.screen);
        ASSERT_FALSE(saved.empty());
        const auto printed = PrintQualityPicture::of(*store, *saved[0]);
        EXPECT_EQ(std::max(printed->width(), printed->height()), PrintQualityPicture::LongSide);
        EXPECT_NEAR(double(printed->width()) / printed->height(), bounds.width / bounds.height, 0.002);

        auto record = store->getObject(saved[0]->id).record<Snapshot>();
        ASSERT_TRUE(record);
        const auto jpeg = BitmapDataUtil::getFromImageFile(Constants::ContentFolder, record->picture);
        EXPECT_LT(worstBlock(*scaledTo(*printed, jpeg->width(), jpeg->height()), *jpeg), 24)
            << "the print is the picture that was saved";

        if (c.drawnAgain) {
            ASSERT_EQ(printed->width(), live.width());
            const double drawnAgain = worstBlock(*printed, live);
            const double upscaled =
                worstBlock(*PrintQualityPicture::scaledUp(*jpeg, PrintQualityPicture::LongSide), live);
            EXPECT_LT(drawnAgain, 6) << "drawn again from its parts, as the canvas shows them";
            EXPECT_LT(drawnAgain * 4, upscaled) << "sharper than the JPEG scaled up";
        }
    }
}

}  // namespace
}  // namespace smudge::testing
