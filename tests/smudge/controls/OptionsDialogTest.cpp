/*
 * Checks what the options dialog reports for each button, how its OK label follows edits to the
 * name, and how it fits a thumbnail into the panel. present subscribes to the dialog's three
 * signals before handing it to the dialog service, and the answers collect in the fixture as short
 * strings. The tests then work through the panel found on the stage, as a user would, and compare
 * the collected answers. Because one fixture serves several dialogs in a row, each must be closed
 * and the records emptied before the next is judged.
 */
#include "smudge/controls/OptionsDialog.h"

#include "display/Bitmap.h"
#include "kestrel/dialogs/IDialogService.h"
#include "smudge/views/GalleryFixture.h"

#include <optional>
#include <string>
#include <utility>

namespace smudge::testing {
namespace {

class OptionsDialogTest : public GalleryFixture {
public:
    // Presented as the gallery presents it, once it has come in.
    std::shared_ptr<OptionsDialog> present(const std::string& name,
                                           std::shared_ptr<display::BitmapData> thumbnail = nullptr) {
        auto dialog = std::make_shared<OptionsDialog>(name, std::move(thumbnail));
        dialog->onResult().subscribe([this](bool ok, const std::optional<std::string>& text) {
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
    // The name starts as "Sol". The label turns to "Guardar" at the first edit and stays so, even
    // when the name is typed back; the result instead compares the final name with the first, so
    // "Gatito" then "Sol" yields none. The other buttons send the name as it stands through
    // optionSelected and leave onResult silent.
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
        EXPECT_EQ(field(*panel, "okTxt")->text(), c.label);
        press(*panel, c.button);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(options, c.options);
        // One close per press, whichever button it was; a button that both answered and closed
        // twice would show up here as 2.
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(optionsPanel());
        // The dialog service disposes it once it has closed.
        EXPECT_EQ(dialog->optionSelected.subscriberCount(), 0u);
        EXPECT_EQ(dialog->onResult().subscriberCount(), 0u);
    }
}

// A thumbnail of the place's shape, or of a wider or taller screen's canvas, fills the place,
// centred, and draws nothing beyond it.
TEST_F(OptionsDialogTest, ThePictureFillsItsPlaceWhateverItsShape) {
    for (const auto& [width, height] : {std::pair{194, 147}, std::pair{240, 120}, std::pair{150, 160}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto thumbnail = std::make_shared<display::BitmapData>(width, height, false, 0xFF3366CC);
        auto dialog = present("Sol", thumbnail);
        auto panel = optionsPanel();
        // Taken in stage coordinates, the same space in which the pixels are sampled below.
        const auto place = panel->getChildByName("thumbnail")->getBounds(stage.get());
        // The picture is looked for as the panel's last child, which is drawn above the other
        // children.
        auto picture =
            std::dynamic_pointer_cast<display::Bitmap>(panel->getChildAt(panel->numChildren() - 1));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->bitmapData(), thumbnail);
        EXPECT_TRUE(picture->smoothing());
        // Equal scales mean that the picture is not stretched. To fill a place of 194 to 147, a
        // 240 x 120 picture has to grow by 147 / 120 = 1.225 to 294 wide, so its sides must be cut
        // off.
        EXPECT_NEAR(picture->scaleY(), picture->scaleX(), 1e-12);
        const auto shown = picture->getBounds(stage.get());
        EXPECT_NEAR(shown.center().x, place.center().x, 1e-9);
        EXPECT_NEAR(shown.center().y, place.center().y, 1e-9);
        // Points just inside two opposite corners show that the fill reaches both edges in each
        // direction; the points outside then show that the surplus is cut.
        for (const display::Point inside : {display::Point{place.x + 2, place.y + 2},
                                            display::Point{place.right() - 3, place.bottom() - 3}})
            EXPECT_EQ(pixel(inside), 0x3366CCu);
        for (const display::Point outside : {display::Point{place.x - 3, place.center().y},
                                             display::Point{place.center().x, place.bottom() + 2}})
            EXPECT_NE(pixel(outside), 0x3366CCu);
        // No button is pressed here, so the close is sent by hand and given time to finish before
        // the next dialog is presented.
        dialog->onClose().dispatch();
        advance(0.3);
    }
}

TEST_F(OptionsDialogTest, WithoutAPictureThePanelKeepsItsEmptyPlace) {
    present("Sol");
    auto panel = optionsPanel();
    for (const auto& child : panel->children())
        EXPECT_FALSE(std::dynamic_pointer_cast<display::Bitmap>(child));
    // The place shows white at its centre when there is nothing to put in it.
    EXPECT_EQ(pixel(panel->getChildByName("thumbnail")->getBounds(stage.get()).center()), 0xFFFFFFu);
}

}  // namespace
}  // namespace smudge::testing
