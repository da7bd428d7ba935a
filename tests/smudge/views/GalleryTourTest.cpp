// The child's road through the gallery, as tests/scripts/gallery_tour.txt drives the real app:
// three Collage pictures saved, renamed, reopened and deleted, and what the store and the files
// hold after each step.
#include "smudge/views/GalleryScreen.h"

#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/controls/GalleryItem.h"
#include "smudge/controls/Subset.h"
#include "smudge/services/IShareService.h"
#include "smudge/views/artists/PainterFixture.h"

namespace smudge::testing {
namespace {

// This tour shares nothing.
class NoSharing final : public IShareService {
public:
    void shareSnapshot(std::shared_ptr<SnapshotSummary>) override {
        // A non-fatal failure, so an unexpected share is reported while the rest of the tour still
        // runs.
        ADD_FAILURE() << "nothing is shared here";
    }
};

class GalleryTourTest : public PainterFixture {
protected:
    // The base fixture goes first, then the sharing service and both screens are registered, all
    // before the test body opens anything. The share service has to be in the locator by the time
    // a screen asks for it.
    void SetUp() override {
        PainterFixture::SetUp();
        kestrel::Kestrel::locator()->RegisterConstant<IShareService>(std::make_shared<NoSharing>());
        CollageScreen::registerScreen();
        GalleryScreen::registerScreen();
    }

    // The gallery's registration is undone here, before the base class takes down what it set up,
    // so it doesn't carry over into the next test.
    void TearDown() override {
        ScreenRegistry::remove(ScreenRegistry::GalleryScreen);
        PainterFixture::TearDown();
    }

    // One drag from a palette to the canvas: `tool` names the toolbar item that brings up the
    // palette, `part` the asset to find in it, and `drop` the point where the drag ends.
    struct Part {
        const char* tool;
        const char* part;
        display::Point drop;
    };

    // Builds a picture of these parts on the Collage screen shown now, saves it under `name` on
    // the way to the gallery, and comes back to the painter with the gallery's back item.
    // Returns what the canvas held.
    std::vector<ShapeSpec> paintAndSave(const std::string& name, const std::vector<Part>& parts) {
        auto screen = current<CollageScreen>();
        EXPECT_TRUE(screen);
        // The function returns a value, so the fatal ASSERT macros can't be used in it. The
        // failure is recorded above and an empty list handed back, which then fails the size check
        // in the test.
        if (!screen) return {};
        for (const auto& p : parts) {
            tap(*toolOf(*screen, p.tool));
            // Time for the chosen tool's palette to become the current one. Without it the lookup
            // below could search the palette of the previous tool.
            advance(0.3);
            auto picked = ViewsFixture::findAsset(*palettesOf(*screen)->current()->subset(), p.part);
            EXPECT_TRUE(picked) << p.part;
            // A part that wasn't found is reported and skipped, so the returned list comes out
            // shorter than `parts`.
            if (picked) drag(pointOn(*picked), p.drop);
            advance(0.2);
        }
        // Copied as plain values before the screen is left, so the specs outlive the canvas they
        // describe. The order is that of the canvas children, which the reopened picture is later
        // compared with index by index.
        std::vector<ShapeSpec> onCanvas;
        for (const auto& shape : partsOf(*screen)->children())
            onCanvas.emplace_back(shape->className(), shape->scaleX(), shape->x(), shape->y());

        tapItem(*screen, "gallery");
        // The two answers have to come in this order: the first carries the name, the second is a
        // bare yes.
        answer(true, name);
        answer(true);
        advance(1);
        settle();
        return onCanvas;
    }

    // Taps the picture in `slot` and looks for the options panel among the open dialogs. A slot
    // out of range throws from at(); a panel that didn't come up is recorded as a failure and
    // gives null, so callers assert on the result before using it.
    std::shared_ptr<display::MovieClip> optionsOf(const GalleryScreen& gallery, std::size_t slot) {
        tap(*gallery.items().at(slot));
        advance(0.3);
        for (const auto& panel : dialogs())
            if (panel->assetClass() == "GalleryItemOptionsDialog")
                return std::dynamic_pointer_cast<display::MovieClip>(panel);
        ADD_FAILURE() << "no options for slot " << slot;
        return nullptr;
    }

    // `name` must not be empty: the path would then be the folder itself, and the answer would be
    // about that.
    bool exists(const char* folder, const std::string& name) const {
        return std::filesystem::exists(storage / folder / name);
    }
};

TEST_F(GalleryTourTest, SavedPicturesAreRenamedReopenedAndDeleted) {
    openCollage();
    // The second picture has two parts from different tools, so reopening it checks the order of
    // the parts as well as their number.
    const std::vector<std::vector<Part>> pictures{
        {{"faces", "CollageFaces_1", {500, 400}}},
        {{"faces", "CollageFaces_3", {600, 420}}, {"eyes", "CollageEyes_1", {620, 330}}},
        {{"noses", "CollageNoses_2", {450, 380}}},
    };
    const std::vector<std::string> names{"Uno", "Dos", "Tres"};
    std::vector<std::vector<ShapeSpec>> painted;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(names[i]);
        painted.push_back(paintAndSave(names[i], pictures[i]));
        EXPECT_EQ(painted.back().size(), pictures[i].size());
        // Fatal, because the next step dereferences the screen.
        ASSERT_TRUE(current<GalleryScreen>());
        // The face in the gallery's toolbar goes back to an empty picture of the same painter.
        tapItem(*current<GalleryScreen>(), "back");
        advance(1);
        ASSERT_TRUE(current<CollageScreen>());
        EXPECT_EQ(partsOf(*current<CollageScreen>())->numChildren(), 0);
    }

    // The canvas is empty at this point, so the way to the gallery needs no answers, unlike in
    // paintAndSave().
    tapItem(*current<CollageScreen>(), "gallery");
    advance(1);
    auto galleryScreen = current<GalleryScreen>();
    ASSERT_TRUE(galleryScreen);
    const auto saved = gallery();
    ASSERT_EQ(saved.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        // Newest first.
        const auto& item = *galleryScreen->items()[k];
        ASSERT_TRUE(item.summary());
        // The names were saved in the opposite order: k = 0 expects names[2], "Tres", and k = 2
        // expects names[0], "Uno".
        EXPECT_EQ(item.summary()->name, names[2 - k]);
        EXPECT_EQ(item.summary()->id, saved[k]->id);
        EXPECT_TRUE(item.bitmapData());
    }

    // The second one becomes "Gatito", in the list only.
    auto options = optionsOf(*galleryScreen, 1);
    ASSERT_TRUE(options);
    auto input = options->getChildByNameAs<display::TextField>("titleInput");
    // The tap gives the field the focus. The typing below goes to the stage, not to the field, and
    // needs it to arrive there.
    tap(*input);
    // The length is read once and counted down, since it shrinks with each backspace; a title of
    // three letters takes three.
    for (int n = input->length(); n > 0; --n) input->backspace();
    stage->typeText("Gatito");
    EXPECT_EQ(options->getChildByNameAs<display::TextField>("okTxt")->text(), "Guardar");
    tap(*options->getChildByName("okButton"));
    advance(0.5);
    auto renamed = gallery();
    ASSERT_EQ(renamed.size(), 3u);
    // Renaming doesn't move a picture: it stays at index 1, between "Tres" and "Uno".
    EXPECT_EQ(renamed[1]->name, "Gatito");
    EXPECT_EQ(renamed[0]->name, "Tres");
    EXPECT_EQ(renamed[2]->name, "Uno");
    // The name is kept twice, in the gallery's list and in the picture's own record. The record
    // still has the one it was saved under.
    EXPECT_EQ(store->getObject(renamed[1]->id).record<ShapeCanvasSnapshot>()->name, "Dos");

    // Reopened: its parts on a clean canvas, as they were saved.
    options = optionsOf(*galleryScreen, 1);
    ASSERT_TRUE(options);
    tap(*options->getChildByName("openButton"));
    advance(1.5);
    auto reopened = current<CollageScreen>();
    ASSERT_TRUE(reopened);
    const auto& parts = partsOf(*reopened)->children();
    // Fatal, so that the loop never indexes past the end of painted[1].
    ASSERT_EQ(parts.size(), painted[1].size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i]->className(), painted[1][i].qualifiedName);
        // Compared exactly, with no tolerance: scale and position have to come through saving and
        // loading unchanged.
        EXPECT_EQ(parts[i]->scaleX(), painted[1][i].scale);
        EXPECT_EQ(parts[i]->x(), painted[1][i].x);
        EXPECT_EQ(parts[i]->y(), painted[1][i].y);
    }
    // Loading the parts leaves no step to undo.
    EXPECT_FALSE(hasItem(*reopened, "stepBack"));

    // Back in the gallery, "Uno" goes, with its record and its files.
    stage->keyDown(display::Key::Back);
    advance(1);
    // Fetched again, since the pointer from before belongs to the earlier visit.
    galleryScreen = current<GalleryScreen>();
    ASSERT_TRUE(galleryScreen);
    // Read before the deletion, because the record holds the two file names that are checked after
    // it is gone.
    const auto uno = store->getObject(renamed[2]->id).record<ShapeCanvasSnapshot>();
    ASSERT_TRUE(uno);
    // Both files have to be there now, or their absence at the end would prove nothing.
    ASSERT_TRUE(exists(Constants::ThumbnailFolder, uno->thumbnail));
    ASSERT_TRUE(exists(Constants::ContentFolder, uno->picture));
    options = optionsOf(*galleryScreen, 2);
    ASSERT_TRUE(options);
    tap(*options->getChildByName("deleteButton"));
    advance(0.3);
    // The question has to be the last dialog before okButton is tapped, as the options panel has a
    // button of that name too.
    ASSERT_EQ(dialogs().back()->assetClass(), "DeletePictureQuestion");
    tap(*dialogs().back()->getChildByName("okButton"));
    advance(0.5);
    const auto left = gallery();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->name, "Tres");
    EXPECT_EQ(left[1]->name, "Gatito");
    EXPECT_TRUE(store->getObject(uno->id).isNull());
    EXPECT_FALSE(exists(Constants::ThumbnailFolder, uno->thumbnail));
    EXPECT_FALSE(exists(Constants::ContentFolder, uno->picture));
    // The slot itself remains in the list of items, now without a picture.
    EXPECT_FALSE(galleryScreen->items()[2]->summary());

    // Keeps the events that begin with the prefix: rfind() with position 0 can match at the very
    // start and nowhere else.
    const std::string prefix = "Gallery/";
    std::vector<std::string> galleryEvents;
    for (const auto& event : tracker->events)
        if (event.rfind(prefix, 0) == 0) galleryEvents.push_back(event);
    // Compared as a whole, so order and number count too: one event for each of the three actions,
    // and none for the plain visits to the gallery.
    EXPECT_EQ(galleryEvents,
              (std::vector<std::string>{"Gallery/Change picture name/Change picture name",
                                        "Gallery/Open picture from gallery/Open picture from gallery",
                                        "Gallery/Delete picture/Delete picture"}));
}

}  // namespace
}  // namespace smudge::testing
