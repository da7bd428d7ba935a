// Every way out of a painter screen asks about a changed picture as the home button does: the back
// key, the app asked to end through its window or Ctrl+Q, also while a flower or a part is still
// under the finger and while a save is being written.
#include "host/AppExit.h"
#include "host/ScriptRunner.h"
#include "host/StageWindow.h"
#include "smudge/controls/Subset.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/PainterFixture.h"
#include "smudge/views/artists/SplatterScreen.h"

#include <functional>
#include <optional>

namespace smudge::testing {
namespace {

// The tests bring a screen into some state, try to leave, and check three things: which dialogs
// are open, whether the app has been asked to exit, and what reached the gallery. AppExit is
// shared by the whole process, so it is cleared around each test and again wherever a loop starts
// the app anew.
class LeavingAChangedPictureTest : public PainterFixture {
protected:
    void SetUp() override {
        PainterFixture::SetUp();
        // A request left over from before would make the checks that no exit was requested yet
        // fail at once.
        host::AppExit::clear();
    }
    void TearDown() override {
        host::AppExit::clear();
        PainterFixture::TearDown();
    }

    // Sets the colour on the layer directly, so a picture becomes changed without a palette being
    // opened or a finger put down.
    static void change(const ArtistScreen& screen) { backgroundOf(screen)->setBackgroundColor(0x3D5A80); }

    // The one dialog open is the save question.
    void expectTheQuestion() {
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_EQ(dialogs().front()->className(), "SaveCanvasConfirmationAlert");
        EXPECT_EQ(textOf(*dialogs().front(), "title"), "¿Quieres guardar este cuadro?");
    }

    // The window of the app, as the process shows it.
    std::unique_ptr<host::StageWindow> showWindow() {
        host::ScriptHooks hooks;
        // Closing the window only passes the wish on as a quit request, the same call the other
        // tests make directly.
        hooks.closeWindow = [] { kestrel::Kestrel::requestQuit(); };
        auto window = std::make_unique<host::StageWindow>(*stage, hooks);
        window->show();
        return window;
    }

    std::size_t shapesSaved(const SnapshotSummary& summary) {
        auto record = store->getObject(summary.id).record<ShapeCanvasSnapshot>();
        // A record that is missing or of another kind counts as 0 shapes, so the caller's check
        // fails instead of the test crashing on a null record.
        return record ? record->shapes.size() : 0;
    }
};

TEST_F(LeavingAChangedPictureTest, TheWindowClosedAsksAboutAChangedPictureAndStaysOpenUntilAnswered) {
    struct Case {
        const char* state;
        std::function<void(LeavingAChangedPictureTest&, CollageScreen&)> prepare;
        bool asks;
    };
    const Case cases[] = {
        {"clean", [](auto&, auto&) {}, false},
        {"changed", [](auto&, auto& screen) { change(screen); }, true},
        {"changed, a palette open",
         [](auto& test, auto& screen) {
             change(screen);
             test.tap(*toolOf(screen, "faces"));
             test.advance(0.3);
         },
         true},
        {"changed, the painter's page over it",
         [](auto& test, auto& screen) {
             change(screen);
             test.tap(*infoButtonOf(screen));
             test.advance(1);
             ASSERT_TRUE(current<ArtistInfoScreen>());
         },
         true},
        {"changed, the save question already open",
         [](auto& test, auto& screen) {
             change(screen);
             // The home button has put the question up already. Closing the window must not add a
             // second one, which expectTheQuestion() catches by wanting exactly one dialog.
             test.tapItem(screen, "home");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Each case gets a fresh app and an empty storage folder, so the gallery check at the end
        // speaks of this case alone. The exit request is cleared too, since the case before ended
        // with one.
        start({});
        host::AppExit::clear();
        auto screen = openCollage();
        // Made anew per case, because start() replaces the stage the window is built on.
        auto window = showWindow();
        c.prepare(*this, *screen);

        // The app, not the window, decides when the window goes.
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
        if (!c.asks) {
            EXPECT_TRUE(dialogs().empty());
            EXPECT_TRUE(host::AppExit::requested());
            continue;
        }
        expectTheQuestion();
        EXPECT_FALSE(host::AppExit::requested());
        // "No" lets the waiting quit go through and stores nothing.
        answer(false);
        EXPECT_TRUE(host::AppExit::requested());
        EXPECT_TRUE(gallery().empty());
    }
}

TEST_F(LeavingAChangedPictureTest, AQuitWhileThePictureIsBeingWrittenWaitsForItAndAsksNothingMore) {
    auto screen = openCollage();
    change(*screen);
    // The dialog is worked by hand here because answer() ends by settling the writes, and the quit
    // has to come while the save is still under way.
    tapItem(*screen, "home");
    tap(*dialogs().front()->getChildByName("userInput"));
    stage->typeText("Uno");
    tap(*dialogs().front()->getChildByName("okButton"));

    kestrel::Kestrel::requestQuit();
    // The question is gone and its outcome not shown yet, so the quit finds no dialog and must
    // neither open one nor end the app.
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(host::AppExit::requested());
    // Settling lets the file writes finish; the frames after it bring up the confirmation.
    settle();
    advance(0.3);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(textOf(*dialogs().front(), "message"), "Cuadro guardado correctamente");
    EXPECT_FALSE(host::AppExit::requested());

    // The quit held back since the save began goes through once the confirmation is closed.
    answer(true);
    EXPECT_TRUE(host::AppExit::requested());
    const auto list = gallery();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front()->name, "Uno");
}

TEST_F(LeavingAChangedPictureTest, WhatIsStillUnderTheFingerIsPartOfThePictureAskedAbout) {
    enum class Held { Flower, Part, Spatter };
    struct Case {
        const char* what;
        Held held;  // a flower growing, a part dragged in from its palette, drops spattering
        bool back;  // the back key; else the app asked to end
    };
    for (const auto& c :
         {Case{"a flower, quit", Held::Flower, false}, Case{"a flower, back", Held::Flower, true},
          Case{"a part, quit", Held::Part, false}, Case{"a part, back", Held::Part, true},
          Case{"a spatter, quit", Held::Spatter, false}}) {
        SCOPED_TRACE(c.what);
        start({});
        host::AppExit::clear();
        std::shared_ptr<ArtistScreen> screen;
        switch (c.held) {
            case Held::Flower:
                screen = openScreen<BloomScreen>();
                tap(*toolOf(*screen, "01"));
                stage->pointerDown({300, 200});
                break;
            case Held::Part: {
                screen = openCollage();
                tap(*toolOf(*screen, "eyes"));
                advance(0.3);
                auto eye =
                    ViewsFixture::findAsset(*palettesOf(*screen)->current()->subset(), "CollageEyes_2");
                ASSERT_TRUE(eye);
                // A pair of eyes may have nothing to hit at its middle, so pointOn() looks for a
                // point that answers to a press. No release follows, which leaves the part in the
                // finger.
                stage->pointerDown(pointOn(*eye));
                stage->pointerMove({600, 400});
                break;
            }
            case Held::Spatter:
                screen = openScreen<SplatterScreen>();
                tap(*toolOf(*screen, "brush"));
                advance(0.6);
                // The brush gets its colour before the press on the canvas, as a child would do
                // it.
                tap(*palettesOf(*screen)->current()->subset()->getChildByName("swatch_1"));
                advance(0.6);
                stage->pointerDown(centre(*canvasOf(*screen)));
                break;
        }
        advance(0.3);
        // A shape counts only once it is let go; drops count from the press.
        EXPECT_EQ(canvasOf(*screen)->state()->dirty(), c.held == Held::Spatter);

        if (c.back)
            stage->keyDown(display::Key::Back);
        else
            kestrel::Kestrel::requestQuit();
        expectTheQuestion();
        // The picture asked about stays as it is: no more growth, no more drops, no more moving,
        // also once the finger is lifted over the question.
        const auto asked = capture(*screen);
        advance(0.3);
        stage->pointerMove({700, 300});
        stage->pointerUp({700, 300});
        advance(0.3);
        EXPECT_EQ(capture(*screen), asked);

        // The first answer types the name and saves, the second closes the confirmation that
        // follows.
        answer(true, "Dedo");
        answer(true);
        advance(1);
        const auto list = gallery();
        ASSERT_EQ(list.size(), 1u);
        // One shape proves that the flower or part still held was put into the picture, neither
        // lost nor added twice. Drops are paint, not shapes, so there is nothing to count for
        // them.
        if (c.held != Held::Spatter) {
            EXPECT_EQ(shapesSaved(*list.front()), 1u);
        }
        if (c.back)
            EXPECT_TRUE(current<ProbeScreen>());
        else
            EXPECT_TRUE(host::AppExit::requested());
    }
}

TEST_F(LeavingAChangedPictureTest, TheBackKeyAsksAsTheHomeButtonDoesWithTheSameOutcomes) {
    struct Case {
        const char* what;
        bool changed;
        // Three outcomes in one field: nullopt means no question is expected, false answers No and
        // true answers Yes.
        std::optional<bool> saves;  // the answer, when asked
    };
    for (const auto& c :
         {Case{"clean", false, std::nullopt}, Case{"No", true, false}, Case{"Sí", true, true}}) {
        SCOPED_TRACE(c.what);
        start({});
        auto screen = openCollage();
        if (c.changed) change(*screen);
        stage->keyDown(display::Key::Back);
        if (c.saves) {
            expectTheQuestion();
            // The name is typed only with a yes; for a no, answer() leaves it unused.
            answer(*c.saves, "Atrás");
            if (*c.saves) {
                // Gone only once the confirmation is closed.
                EXPECT_EQ(current<CollageScreen>(), screen);
                answer(true);
            }
        } else {
            EXPECT_TRUE(dialogs().empty());
        }
        advance(1);
        EXPECT_TRUE(current<ProbeScreen>());
        // Both the clean picture and the No come out as false here and expect an empty gallery.
        // Only the Yes leaves one entry.
        EXPECT_EQ(gallery().size(), c.saves.value_or(false) ? 1u : 0u);
    }
}

TEST_F(LeavingAChangedPictureTest, TheBackKeyClosesAnOpenPaletteBeforeAnythingElse) {
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "clean");
        start({});
        auto screen = openCollage();
        if (changed) change(*screen);
        tap(*toolOf(*screen, "faces"));
        advance(0.3);
        ASSERT_TRUE(palettesOf(*screen)->current());

        // The first press is used up by the palette: even a changed picture brings no question and
        // the screen stays.
        stage->keyDown(display::Key::Back);
        advance(0.5);
        EXPECT_FALSE(palettesOf(*screen)->current());
        EXPECT_TRUE(dialogs().empty());
        EXPECT_EQ(current<CollageScreen>(), screen);

        // With the palette gone the second press reaches the screen, which asks if the picture was
        // changed and otherwise leaves straight away.
        stage->keyDown(display::Key::Back);
        if (changed) {
            expectTheQuestion();
            answer(false);
        }
        advance(1);
        EXPECT_TRUE(current<ProbeScreen>());
    }
}

}  // namespace
}  // namespace smudge::testing
