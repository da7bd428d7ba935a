/*
 * Checks a Dialog on its own, without the service that presents it: how taps on its panel become
 * result and close signals, which texts it writes into the panel, and what remains after dispose.
 * Panels go onto the fixture's root because the taps are made on the stage and must find them
 * there.
 */
#include "kestrel/dialogs/Dialog.h"

#include "kestrel/ShellFixture.h"
#include "kestrel/dialogs/PanelFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace test;

// What the dialog said, in order: "result true Ana", "close".
class DialogTest : public ShellFixture {
protected:
    // The text is added only when the signal carries one, so "result true" and "result true Ana"
    // tell a missing name from a given one.
    void listen(Dialog& dialog) {
        dialog.onResult().subscribe([this](bool ok, std::optional<std::string> text) {
            said.push_back(std::string("result ") + (ok ? "true" : "false") + (text ? " " + *text : ""));
        });
        dialog.onClose().subscribe([this] { said.push_back("close"); });
    }
    std::vector<std::string> said;
};

TEST_F(DialogTest, AnswersFromItsButtons) {
    struct Case {
        const char* what;
        bool withInput;
        display::Point tapAt;  // on the label that lies over the button
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"OK with a name", true, {30, 160}, {"result true Ana", "close"}},
        {"OK without a name field", false, {30, 160}, {"result true", "close"}},
        {"cancel", true, {290, 160}, {"result false", "close"}},
        {"the panel itself", true, {200, 30}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log belongs to the fixture and would otherwise carry over from the case before.
        said.clear();
        Panel panel(c.withInput);
        root->addChild(panel.view);
        Dialog dialog(panel.view, "Ponle un nombre divertido", "Sí", "No");
        // Set after the dialog was built, so the name must be read when OK is tapped.
        if (c.withInput) panel.userInput->setText("Ana");
        listen(dialog);
        tap(c.tapAt.x, c.tapAt.y);
        EXPECT_EQ(said, c.said);
        // Takes the panel off the stage so that it cannot catch the next case's taps.
        root->removeChild(*panel.view);
    }
}

TEST_F(DialogTest, ShowsTheTextsGivenAndLeavesTheOthersAsDrawn) {
    Panel panel;
    Dialog dialog(panel.view, "Cuadro guardado correctamente", "Ok");
    EXPECT_EQ(panel.message->text(), "Cuadro guardado correctamente");
    EXPECT_EQ(panel.okTxt->text(), "Ok");
    // No title was passed, so the panel keeps its drawn one and title() is empty.
    EXPECT_EQ(panel.title->text(), "drawn title");
    EXPECT_FALSE(panel.message->mouseEnabled());
    EXPECT_EQ(dialog.okText(), "Ok");
    EXPECT_EQ(dialog.cancelText(), std::nullopt);
    EXPECT_EQ(dialog.title(), std::nullopt);
}

TEST_F(DialogTest, DisposedDialogIsDeaf) {
    Panel panel;
    root->addChild(panel.view);
    Dialog dialog(panel.view, std::nullopt);
    listen(dialog);
    dialog.dispose();
    EXPECT_EQ(dialog.view(), nullptr);
    tap(30, 160);
    // Even a direct dispatch reaches nobody, since dispose has dropped the listeners as well as
    // the view.
    dialog.onClose().dispatch();
    EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace kestrel
