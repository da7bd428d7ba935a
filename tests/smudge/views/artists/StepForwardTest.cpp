/*
 * Makes changes in four painters and checks that steps back and forward restore them, and when the
 * steps forward are lost: on a new change, a new picture or a save. Each painter supplies a list
 * of changes as functions, which the fixture's expectStepsBackAndForward() plays through; the test
 * then steps back once more and repeats the last change. The other tests watch the same history
 * from outside, by counting cache files and looking for the toolbar's step items.
 */
#include "smudge/canvas/artists/BloomLayer.h"
#include "smudge/controls/Subset.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/CollageScreen.h"
#include "smudge/views/artists/FreeScreen.h"
#include "smudge/views/artists/PainterFixture.h"
#include "smudge/views/artists/PictureSaver.h"
#include "smudge/views/artists/SplatterScreen.h"

namespace smudge::testing {
namespace {

class StepForwardTest : public PainterFixture {
protected:
    // Opens a palette of the screen and taps the swatch or presses the part `name` in it.
    std::shared_ptr<display::DisplayObject> inPalette(const ArtistScreen& screen, const std::string& tool,
                                                      const std::string& name) {
        // Leaves the palette open, for the caller to tap or drag what is returned. A direct child
        // of that name is tried first, which finds swatches; otherwise the part is looked up by
        // its asset name. The result is null when no palette opened.
        tap(*toolOf(screen, tool));
        advance(0.6);
        auto open = palettesOf(screen)->current();
        EXPECT_TRUE(open) << tool;
        if (!open) return nullptr;
        if (auto swatch = open->subset()->getChildByName(name)) return swatch;
        return ViewsFixture::findAsset(*open->subset(), name);
    }
    void pickSwatch(const ArtistScreen& screen, const std::string& tool, const std::string& swatch) {
        tap(*inPalette(screen, tool, swatch));
        advance(0.6);
    }
    // A part pressed in its palette and dropped at `at`.
    void bringPart(const ArtistScreen& screen, const std::string& tool, const std::string& part,
                   display::Point at) {
        // The drag begins on the part inside the open palette and ends on the canvas, so one
        // gesture both takes the part and places it.
        drag(pointOn(*inPalette(screen, tool, part)), at);
    }
    // Selected by a long press, then deleted from the toolbar.
    void deleteShape(const ArtistScreen& screen, const display::DisplayObject& shape) {
        hold(pointOn(shape), 0.6);
        tapItem(screen, "delete");
    }
    std::size_t cacheFiles() const {
        const auto folder = storage / Constants::CacheFolder;
        // A directory_iterator throws on a folder that does not exist, so a cache not yet created
        // counts as no files.
        if (!std::filesystem::exists(folder)) return 0;
        // The empty braces make a default directory_iterator, which is the end, so the distance is
        // the number of entries.
        return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

// Sky above the Bloom fence, where flowers may be planted.
constexpr display::Point Sky[] = {{300, 200}, {500, 160}, {700, 220}};

TEST_F(StepForwardTest, EveryKindOfChangeComesBackExactlyAsItWasInEachPainter) {
    struct Case {
        const char* painter;
        std::function<std::shared_ptr<ArtistScreen>()> open;
        // Each change, given the screen; the last one is made again after a step back.
        std::vector<std::function<void(const ArtistScreen&)>> changes;
    };
    const std::vector<Case> cases{
        {"Collage",
         [this] { return openScreen<CollageScreen>(); },
         {[this](const ArtistScreen& s) { pickSwatch(s, "backgroundColors", "swatch_14"); },
          [this](const ArtistScreen& s) {
              bringPart(s, "faces", "CollageFaces_2", {500, 400});
          },
          [this](const ArtistScreen& s) {
              bringPart(s, "eyes", "CollageEyes_2", {600, 300});
          },
          [this](const ArtistScreen& s) {
              // The face was brought first and the eyes second, so the eyes are child 1 here, and
              // the delete that follows takes child 0, the face. These indexes depend on the order
              // of the changes above.
              auto eyes = partsOf(s)->getChildAt(1);
              drag(pointOn(*eyes), {pointOn(*eyes).x + 120, pointOn(*eyes).y + 60});
          },
          [this](const ArtistScreen& s) { deleteShape(s, *partsOf(s)->getChildAt(0)); },
          [this](const ArtistScreen& s) {
              bringPart(s, "noses", "CollageNoses_1", {400, 300});
          }}},
        {"Splatter",
         [this] { return openScreen<SplatterScreen>(); },
         {[this](const ArtistScreen& s) {
              // Picking the swatch and drawing the stroke belong to one change; the hold after it
              // paints with the swatch still picked.
              pickSwatch(s, "brush", "swatch_1");
              drag({300, 300}, {700, 400});
          },
          [this](const ArtistScreen&) {
              hold({500, 500}, 0.8);
          },
          [this](const ArtistScreen& s) {
              pickSwatch(s, "brush", "swatch_5");
              drag({600, 200}, {350, 550});
          },
          [this](const ArtistScreen&) {
              // Made twice, the second time after a step back, so it relies on swatch_5 still
              // being picked from the change before.
              drag({800, 600}, {820, 250});
          }}},
        {"Bloom",
         [this] { return openScreen<BloomScreen>(); },
         {[this](const ArtistScreen& s) {
              tap(*toolOf(s, "01"));
              tap(Sky[0]);
          },
          [this](const ArtistScreen& s) {
              // The tool picked here stays in use for the last change, which only taps the third
              // point of the sky.
              tap(*toolOf(s, "03"));
              hold(Sky[1], 1);
          },
          [this](const ArtistScreen& s) { deleteShape(s, *find<BloomLayer>(s)->getChildAt(0)); },
          [this](const ArtistScreen&) { tap(Sky[2]); }}},
        {"Free",
         [this] {
             FreeScreen::registerScreen();
             return openScreen<FreeScreen>();
         },
         {[this](const ArtistScreen&) {
              // No tool is picked first: this painter draws at once, where Splatter waits for a
              // colour.
              drag({300, 300}, {700, 400});
          },
          [this](const ArtistScreen& s) {
              pickSwatch(s, "pen", "swatch_5");
              drag({600, 200}, {350, 550});
          },
          [this](const ArtistScreen& s) {
              pickSwatch(s, "fill", "swatch_9");
              tap({800, 600});
          },
          [this](const ArtistScreen& s) {
              pickSwatch(s, "crayon", "swatch_2");
              // Starts at the point where the fill was tapped, so the crayon goes over filled
              // paint and a step back has to bring the fill back under it.
              drag({800, 600}, {820, 250});
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.painter);
        // Every painter gets a fresh start, so no history or picture passes from one case to the
        // next.
        start({});
        auto screen = c.open();
        std::vector<std::function<void()>> changes;
        // The lambdas hold references to the change and the screen, which both outlive this vector
        // within the loop's body.
        for (const auto& change : c.changes) changes.push_back([&change, &screen] { change(*screen); });
        expectStepsBackAndForward(*screen, changes);

        // A new change after a step back leaves nothing to step forward to.
        tapItem(*screen, "stepBack");
        // The step back above has just undone this same change, so making it again must drop the
        // step forward instead of adding to it.
        changes.back()();
        advance(0.5);
        EXPECT_FALSE(hasItem(*screen, "stepForward"));
        EXPECT_FALSE(canvasOf(*screen)->state()->canStepForward());
        EXPECT_TRUE(hasItem(*screen, "stepBack"));
        navigator()->popToRoot();
        advance(1);
    }
}

TEST_F(StepForwardTest, TheCopiesKeptForStepsForwardGoWithThem) {
    auto screen = openScreen<SplatterScreen>();
    pickSwatch(*screen, "brush", "swatch_1");
    // Three strokes, starting at y 200, 350 and 500 and each falling by 50, leave one cache file
    // each.
    for (double y : {200, 350, 500}) drag({300, y}, {700, y + 50});
    settle();
    EXPECT_EQ(cacheFiles(), 3u);
    // Stepping back adds a second file for each stroke, so 3 strokes times 2 copies gives the 6
    // expected below.
    for (int i = 0; i < 3; ++i) tapItem(*screen, "stepBack");
    settle();
    // Each stroke stepped back keeps what it painted as well as what it painted over.
    EXPECT_EQ(cacheFiles(), 6u);

    // With all three strokes stepped back, a new one drops their 6 files and leaves only its own.
    drag({400, 600}, {600, 250});
    settle();
    EXPECT_EQ(cacheFiles(), 1u);

    // A new picture takes them all.
    tapItem(*screen, "stepBack");
    // The step back just before gives the history a step forward, so the new picture has to clear
    // copies kept for that direction too.
    tapItem(*screen, "startNew");
    settle();
    EXPECT_EQ(cacheFiles(), 0u);
    EXPECT_FALSE(hasItem(*screen, "stepForward"));
    EXPECT_FALSE(hasItem(*screen, "stepBack"));
}

TEST_F(StepForwardTest, ASavedPictureHasNoStepsForward) {
    auto screen = openScreen<CollageScreen>();
    pickSwatch(*screen, "backgroundColors", "swatch_14");
    // Two picks are needed: after one step back, the first can still be undone and the second can
    // be redone.
    pickSwatch(*screen, "backgroundColors", "swatch_3");
    tapItem(*screen, "stepBack");
    auto& state = *canvasOf(*screen)->state();
    ASSERT_TRUE(state.canStepForward());

    // Stays empty until the saver's callback fills it, so an outcome that never came is told apart
    // from a failed write. The PictureSaver is a temporary, gone at the end of its statement, and
    // the result is read only after settle() and advance().
    std::optional<WriteOutcome> outcome;
    PictureSaver(screen->screenName(), tracker)
        .save(*canvasOf(*screen), "saved", [&outcome](const WriteOutcome& o) { outcome = o; });
    settle();
    advance(0.1);
    ASSERT_TRUE(outcome && outcome->written());
    // Saving drops only the steps forward; the first colour can still be stepped back, as the last
    // check shows.
    EXPECT_FALSE(state.canStepForward());
    EXPECT_FALSE(hasItem(*screen, "stepForward"));
    EXPECT_TRUE(hasItem(*screen, "stepBack"));
}

}  // namespace
}  // namespace smudge::testing
