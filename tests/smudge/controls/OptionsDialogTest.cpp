/*
 * Tests the dialog in which a picture of the gallery is renamed, opened, shared or deleted.
 * present() subscribes to its signals before showing it and turns each answer into a short string,
 * so a table can state exactly what one press sends. OK answers through onResult, and only when
 * the name differs from the one given; the other buttons answer through optionSelected with the
 * text as it stands. Either way the dialog closes once, and the dialog service then disposes of
 * it.
 */
#include "smudge/controls/OptionsDialog.h"

#include "display/Bitmap.h"
#include "kestrel/dialogs/IDialogService.h"
#include "smudge/views/GalleryFixture.h"

#include <optional>

namespace smudge::testing {
namespace {

class OptionsDialogTest : public GalleryFixture {
public:
    // Presented as the gallery presents it, once it has come in.
    std::shared_ptr<OptionsDialog> present(const std::string& name,
                                           std::shared_ptr<display::BitmapData> thumbnail = nullptr) {
        auto dialog = std::make_shared<OptionsDialog>(name, std::move(thumbnail));
        dialog->onResult().subscribe([this](bool ok, const std::optional<std::string>& text) {
            // A missing text is spelled out, so that it differs from an emptied name, which gives
            // "true:" with nothing after it.
            results.push_back((ok ? "true:" : "false:") + text.value_or("<none>"));
        });
        dialog->onClose().subscribe([this] { ++closes; });
        dialog->optionSelected.subscribe([this](const std::string& option, const std::string& text) {
            options.push_back(option + ":" + text);
        });
        kestrel::Kestrel::locator()->GetService<kestrel::IDialogService>()->presentDialog(
            dialog, 0x000000, 0.4, true, 0.42, false);
        advance(0.3);
        return dialog;
    }

    // The subscribers of each dialog write into these members, so a test that presents several has
    // to empty them in between.
    std::vector<std::string> results;
    std::vector<std::string> options;
    int closes = 0;
};

TEST_F(OptionsDialogTest, TheButtonsAnswerByTheRulesOfTheName) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // one edit after another
        const char* button;
        const char* label;  // of the OK button before it is pressed
        std::vector<std::string> results;
        std::vector<std::string> options;
    };
    // The label depends on whether there was an edit, the result on whether the name differs.
    // After "Gatito" and then "Sol" the button still reads "Guardar", yet nothing is sent, because
    // "Sol" was the name to begin with. An emptied name does differ, so whoever listens has to be
    // ready for an empty string.
    const std::vector<Case> cases{
        {"OK without an edit", {}, "okButton", "Cancelar", {}, {}},
        {"OK after an edit", {"Gatito"}, "okButton", "Guardar", {"true:Gatito"}, {}},
        {"OK after editing back", {"Gatito", "Sol"}, "okButton", "Guardar", {}, {}},
        {"OK with the name emptied", {""}, "okButton", "Guardar", {"true:"}, {}},
        {"open after an edit", {"Gatito"}, "openButton", "Guardar", {}, {"open:Gatito"}},
        {"delete after an edit", {"Gatito"}, "deleteButton", "Guardar", {}, {"delete:Gatito"}},
        {"share after an edit", {"Gatito"}, "shareButton", "Guardar", {}, {"share:Gatito"}},
        {"share without an edit", {}, "shareButton", "Cancelar", {}, {"share:Sol"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        options.clear();
        closes = 0;
        auto dialog = present("Sol");
        auto panel = optionsPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(field(*panel, "titleInput")->text(), "Sol");
        for (const auto& name : c.typed) typeName(*panel, name);
        // Read before the press, since the panel leaves the stage with it.
        EXPECT_EQ(field(*panel, "okTxt")->text(), c.label);
        press(*panel, c.button);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(options, c.options);
        // Holds for the cases without a result too: closing is then the one sign of a cancelled
        // dialog.
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(optionsPanel());
        // The dialog service disposes it once it has closed.
        EXPECT_EQ(dialog->optionSelected.subscriberCount(), 0u);
        EXPECT_EQ(dialog->onResult().subscriberCount(), 0u);
    }
}

TEST_F(OptionsDialogTest, ThePictureFillsThePanelsPictureWidth) {
    auto thumbnail = std::make_shared<display::BitmapData>(194, 147, false, 0xFF3366CC);
    present("Sol", thumbnail);
    auto panel = optionsPanel();
    // The place stays in the panel and provides the picture's position and width.
    auto place = panel->getChildByName("thumbnail");
    // The last child is drawn in front of its siblings, so the picture has to come after the place
    // it covers.
    auto picture = std::dynamic_pointer_cast<display::Bitmap>(panel->getChildAt(panel->numChildren() - 1));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bitmapData(), thumbnail);
    EXPECT_TRUE(picture->smoothing());
    EXPECT_EQ(picture->x(), place->x());
    EXPECT_EQ(picture->y(), place->y());
    EXPECT_NEAR(picture->width(), place->width(), 1e-9);
    // The width sets the scale for both directions, so the picture keeps its proportions and its
    // height may differ from that of the place.
    EXPECT_NEAR(picture->scaleY(), picture->scaleX(), 1e-12);
    // Read from the drawn stage, which also shows that nothing lies over the middle of the
    // picture.
    EXPECT_EQ(pixel(picture->getBounds(stage.get()).center()), 0x3366CCu);
}

TEST_F(OptionsDialogTest, WithoutAPictureThePanelKeepsItsEmptyPlace) {
    present("Sol");
    auto panel = optionsPanel();
    // A null thumbnail must add no bitmap at all, not even one without data.
    for (const auto& child : panel->children())
        EXPECT_FALSE(std::dynamic_pointer_cast<display::Bitmap>(child));
    EXPECT_EQ(pixel(panel->getChildByName("thumbnail")->getBounds(stage.get()).center()), 0xFFFFFFu);
}

}  // namespace
}  // namespace smudge::testing
