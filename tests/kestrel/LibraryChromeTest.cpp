// The editor-made bar buttons and dialog panels of the asset library, in the shell that shows them.
#include "assets/Library.h"
#include "display/MovieClip.h"
#include "kestrel/ShellFixture.h"
#include "kestrel/dialogs/Dialog.h"
#include "kestrel/dialogs/KestrelDialogService.h"
#include "kestrel/navigation/NavigationBar.h"
#include "kestrel/navigation/ScreenProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace test;

class LibraryChromeTest : public ShellFixture {
protected:
    // Taps are given in stage coordinates, so the bounds are taken relative to the stage whatever
    // scale or parent the object has.
    display::Point centreOf(const display::DisplayObject& object) const {
        return object.getBounds(stage.get()).center();
    }

    assets::Library library;
};

TEST_F(LibraryChromeTest, BarButtonsStandOnTheBarAndAnswerTaps) {
    auto screen = std::make_shared<ScreenA>();
    root->addChild(screen);
    auto bar = std::make_shared<NavigationBar>();
    std::vector<std::string> actions;
    // Records the ids in the order they arrive, which the final comparison relies on.
    bar->onAction().subscribe([&](const std::string& id) { actions.push_back(id); });
    // The padding of 35 replaces the fixture's default of 20, so the edge checks below cannot pass
    // by the default.
    bar->setParent(screen)
        .setHorizontalPadding(35)
        .setBackground(library.create("NavigationToolbarBackground"))
        .addToLeft(library.create("HomeButton"), "home")
        .addToRight(library.create("AddButton"), "startNew")
        .addToRight(library.create("GalleryButton"), "gallery");
    bar->build();

    for (const char* id : {"home", "startNew", "gallery"}) {
        SCOPED_TRACE(id);
        // Measured in the bar's own space: each button must start at the top and fill the 60
        // pixels that are the standard toolbar height of this device.
        auto bounds = bar->getItem(id)->getBounds(bar.get());
        EXPECT_NEAR(bounds.y, 0, 0.5);
        EXPECT_NEAR(bounds.height, 60, 0.5);
        auto centre = centreOf(*bar->getItem(id));
        tap(centre.x, centre.y);
    }
    EXPECT_NEAR(bar->getItem("home")->getBounds(bar.get()).x, 35, 0.5);
    // The button added last on the right ends at the padding: 1024 - 35 = 989.
    EXPECT_NEAR(bar->getItem("gallery")->getBounds(bar.get()).right(), 1024 - 35, 0.5);
    EXPECT_EQ(actions, (std::vector<std::string>{"home", "startNew", "gallery"}));
}

TEST_F(LibraryChromeTest, DialogPanelsAnswerFromTheirButtons) {
    struct Case {
        const char* panel;
        const char* button;
        std::string typed;
        // The flag and the text joined by a space, with a dash when no text came. Cancelling drops
        // what was typed, hence "false -".
        std::string answer;
    };
    const Case cases[] = {
        {"BasicAlert", "okButton", "", "true -"},
        {"SaveCanvasConfirmationAlert", "okButton", "Mi cuadro", "true Mi cuadro"},
        {"SaveCanvasConfirmationAlert", "cancelButton", "Mi cuadro", "false -"},
        {"ConfirmationAlert", "okButton", "", "true -"},
        {"ConfirmationAlert", "cancelButton", "", "false -"},
    };
    auto layer = std::make_shared<display::Sprite>();
    root->addChild(layer);
    auto service = std::make_shared<KestrelDialogService>(layer);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        auto view = library.createClip(c.panel);
        auto dialog = service->presentDialog(std::make_shared<Dialog>(view, "Ponle un nombre divertido", "Sí",
                                                                      "No", "¿Quieres guardar este cuadro?"));
        // Lets the entry animation finish, as the button's centre is measured afterwards and the
        // panel would otherwise still be moving.
        advance(0.25);
        // Panels without a name field give null here and are left alone. The text has to be in
        // place before the tap, since the tap produces the answer.
        if (auto input = view->getChildByNameAs<display::TextField>("userInput")) input->setText(c.typed);
        std::string answer;
        // The listener writes to a local of this round, which works because the answer arrives
        // during the tap below.
        dialog->onResult().subscribe([&](bool ok, std::optional<std::string> text) {
            answer = std::string(ok ? "true " : "false ") + text.value_or("-");
        });
        auto centre = centreOf(*view->getChildByName(c.button));  // under its label
        tap(centre.x, centre.y);
        EXPECT_EQ(answer, c.answer);
        // Closing takes the panel off the layer within the tap, with no need to move the clock.
        EXPECT_EQ(view->parent(), nullptr);
        // The default share of the height is 0.36, and 0.36 x 768 = 276.48. It is an upper limit
        // because a wide panel may be held smaller by the device width.
        EXPECT_LE(view->getBounds(layer.get()).height, 276.48 + 1e-9);
    }
}

}  // namespace
}  // namespace kestrel
