// Unsaved work kept as a draft: the painter opens on it after a start that followed a crash, as it
// was and still unsaved, until the save question is answered.
#include "smudge/ReadOnlyFile.h"
#include "smudge/canvas/DraftFolder.h"
#include "smudge/canvas/artists/BloomLayer.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/controls/Subset.h"
#include "smudge/views/artists/BloomScreen.h"
#include "smudge/views/artists/FakeMediaService.h"
#include "smudge/views/artists/PainterFixture.h"
#include "smudge/views/artists/PosterScreen.h"
#include "smudge/views/artists/SplatterScreen.h"

#include <fstream>
#include <functional>

namespace smudge::testing {
namespace {

// The tests share one rhythm: open a painter, change the picture, settle so that the draft is on
// disk, capture, restart, open again and compare captures. Settling before the restart matters,
// because the restart stands for a kill and gives the painter no chance to finish writing.
class PictureDraftTest : public PainterFixture {
public:
    void SetUp() override {
        PainterFixture::SetUp();
        registerPainters();
    }

    // Called again after every start, in restart as well as in the tests that start afresh for
    // each case, so that each run has its media service and its four painters before open is used.
    void registerPainters() {
        kestrel::Kestrel::locator()->Register<FakeMediaService, kestrel::IMediaService>();
        CollageScreen::registerScreen();
        BloomScreen::registerScreen();
        SplatterScreen::registerScreen();
        PosterScreen::registerScreen();
    }

    // The app started again on the same folder, as after a kill: nothing was disposed, and the
    // start sweeps the drafts' folder as the app's own start does.
    void restart() {
        // The sweep comes before any painter is opened, so a test that restarts also shows that
        // sweeping spares the drafts still needed.
        start({}, true);
        registerPainters();
        DraftFolder::sweep();
    }

    // Without an id the painter opens for a new picture, and with one it opens that stored
    // picture. A root screen is pushed if there is none, so there is a place to go home to.
    std::shared_ptr<ArtistScreen> open(const std::string& painter, std::optional<std::string> id = {}) {
        if (navigator()->stack().empty()) navigator()->push<ProbeScreen>();
        advance(1);
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(ScreenRegistry::open(painter, *navigator(), {std::move(id)}));
        auto screen = current<ArtistScreen>();
        advance(3);
        return screen;
    }

    std::filesystem::path drafts() const { return storage / Constants::DraftFolder; }
    std::vector<std::string> draftFiles() const {
        std::vector<std::string> names;
        for (const auto& file : filesIn(drafts())) names.push_back(file.filename().string());
        // Sorted so that two listings can be compared with == whatever order the files were read
        // in.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A draft may consist of several files, but it has one .draft manifest, so this list counts
    // drafts where draftFiles counts everything in the folder.
    std::vector<std::string> manifests() const {
        std::vector<std::string> names;
        for (const auto& name : draftFiles())
            if (name.ends_with(".draft")) names.push_back(name);
        return names;
    }

    // Taps the tool, then the palette's child of that name.
    void pick(const ArtistScreen& screen, const std::string& tool, const std::string& child) {
        tap(*toolOf(screen, tool));
        advance(0.6);
        auto palette = palettesOf(screen)->current();
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(palette);
        tap(*palette->subset()->getChildByName(child));
        advance(0.6);
    }
    // Drags a part of the tool's palette onto the canvas.
    void place(const ArtistScreen& screen, const std::string& tool, const std::string& part,
               display::Point at) {
        tap(*toolOf(screen, tool));
        advance(0.4);
        auto palette = palettesOf(screen)->current();
        ASSERT_TRUE(palette);
        // The drag starts on a point of the part itself, looked up in the open palette, so moving
        // things about in the palette does not break the tests.
        drag(pointOn(*ViewsFixture::findAsset(*palette->subset(), part)), at, 0.5);
        advance(0.3);
    }
    void photo() {
        // Red with a green square in the middle: 450 + 50 is half of 1000 and 200 + 50 is half of
        // 500. The square makes a shifted or wrongly scaled photo show up in a capture, which
        // plain red might not.
        auto bitmap = std::make_shared<display::BitmapData>(1000, 500, false, 0xFFFF0000);
        bitmap->fillRect({450, 200, 100, 100}, 0xFF00FF00);
        // Handed to the listeners directly, as if the user had chosen a photo. The poster mode
        // taps its gallery tool before calling this.
        FakeMediaService::latest->onBitmapData.dispatch(std::move(bitmap));
        advance(0.3);
    }

    // Each painter's way of making a few changes, all finished.
    struct Mode {
        const char* screen;
        std::function<void(PictureDraftTest&, const ArtistScreen&)> paint;
    };
    static std::vector<Mode> modes() {
        return {
            {ScreenRegistry::CollageScreen,
             [](PictureDraftTest& t, const ArtistScreen& s) {
                 // Three separate changes: a face, eyes and a background. The undo case in
                 // SavingOrUndoingEveryChangeEndsTheDraft steps back exactly three times, so a
                 // change added here needs another step there.
                 t.place(s, "faces", "CollageFaces_1", {560, 380});
                 t.place(s, "eyes", "CollageEyes_1", {560, 300});
                 t.pick(s, "backgroundColors", "swatch_14");
             }},
            {ScreenRegistry::BloomScreen,
             [](PictureDraftTest& t, const ArtistScreen& s) {
                 t.tap(*toolOf(s, "02"));
                 t.hold({300, 200}, 0.6);
                 t.tap(*toolOf(s, "03"));
                 t.hold({500, 160}, 1.2);
             }},
            {ScreenRegistry::SplatterScreen,
             [](PictureDraftTest& t, const ArtistScreen& s) {
                 t.pick(s, "brush", "swatch_8");
                 t.drag({300, 300}, {700, 500}, 1);
                 t.hold({500, 300}, 0.5);
             }},
            {ScreenRegistry::PosterScreen,
             [](PictureDraftTest& t, const ArtistScreen& s) {
                 t.tap(*toolOf(s, "gallery"));
                 // The photo goes in before the stroke, so the poster's draft has to bring back
                 // both a picture and the paint put on afterwards.
                 t.photo();
                 t.pick(s, "brush", "swatch_4");
                 t.drag({300, 250}, {700, 450}, 0.8);
             }},
        };
    }
    // The name must be one that modes() lists, because the search result is dereferenced without a
    // check. Names are compared as text, not as pointers.
    static const Mode& mode(const char* screen) {
        // Static, so the returned reference stays valid after the call.
        static const auto all = modes();
        return *std::find_if(all.begin(), all.end(),
                             [screen](const Mode& m) { return m.screen == std::string(screen); });
    }
};

TEST_F(PictureDraftTest, EachPainterOpensOnItsUnsavedPictureAfterAKillUntilNoGivesItUp) {
    for (const auto& m : modes()) {
        SCOPED_TRACE(m.screen);
        // A fresh start for each painter, so no draft of the one before can be mistaken for its
        // own.
        start({});
        registerPainters();
        auto screen = open(m.screen);
        const auto blank = capture(*screen);
        m.paint(*this, *screen);
        settle();
        const auto painted = capture(*screen);
        // Without this check a mode that painted nothing would pass the comparison after the
        // restart.
        ASSERT_NE(painted, blank);

        restart();
        auto restored = open(m.screen);
        EXPECT_EQ(capture(*restored), painted);
        // Still unsaved, with nothing of the run before to step back.
        EXPECT_TRUE(canvasOf(*restored)->state()->dirty());
        EXPECT_FALSE(hasItem(*restored, "stepBack"));
        // Going home must still ask the save question, though nothing has been changed since the
        // restart.
        tapItem(*restored, "home");
        ASSERT_EQ(dialogs().size(), 1u);
        EXPECT_EQ(dialogs().back()->className(), "SaveCanvasConfirmationAlert");
        answer(false);
        // Every file has to go, not just the manifest, so the pixel files of a given-up draft are
        // covered too.
        EXPECT_EQ(draftFiles(), std::vector<std::string>{});

        // A second restart shows that the refusal holds on disk and not merely in the run that
        // gave the answer.
        restart();
        auto fresh = open(m.screen);
        EXPECT_EQ(capture(*fresh), blank);
        EXPECT_FALSE(canvasOf(*fresh)->state()->dirty());
    }
}

// The restored picture is the bottom of the new run's undo history: one stroke on top can be
// stepped back, and then the item is gone.
TEST_F(PictureDraftTest, ChangesAfterTheRestoreAreKeptAndStepBackStopsAtTheRestoredPicture) {
    auto screen = open(ScreenRegistry::SplatterScreen);
    mode(ScreenRegistry::SplatterScreen).paint(*this, *screen);
    settle();
    const auto first = capture(*screen);

    restart();
    auto restored = open(ScreenRegistry::SplatterScreen);
    pick(*restored, "brush", "swatch_1");
    drag({200, 600}, {800, 200}, 0.6);
    settle();
    const auto more = capture(*restored);
    EXPECT_NE(more, first);
    EXPECT_TRUE(hasItem(*restored, "stepBack"));
    tapItem(*restored, "stepBack");
    advance(0.3);
    // Stepping back must write a draft as well. Had the one with the extra stroke stayed on disk,
    // the last restart would bring that stroke back.
    settle();
    EXPECT_EQ(capture(*restored), first);
    EXPECT_FALSE(hasItem(*restored, "stepBack"));
    // Back at the restored picture, yet still dirty, since that picture itself has not been saved.
    EXPECT_TRUE(canvasOf(*restored)->state()->dirty());

    restart();
    EXPECT_EQ(capture(*open(ScreenRegistry::SplatterScreen)), first);
}

TEST_F(PictureDraftTest, AChangeUnderWayIsNotKeptUntilItIsFinished) {
    struct Case {
        const char* screen;
        std::function<void(PictureDraftTest&, const ArtistScreen&)> begin;  // never released
    };
    const Case cases[] = {
        {ScreenRegistry::SplatterScreen,
         [](PictureDraftTest& t, const ArtistScreen&) {
             t.stage->pointerDown({250, 600});
             // The pointer goes from (300, 570) at i = 1 to (750, 300) at i = 10, taking half a
             // second in all, and stays down, so the stroke has no end.
             for (int i = 1; i <= 10; ++i) {
                 t.stage->pointerMove({250.0 + 50 * i, 600.0 - 30 * i});
                 t.advance(0.05);
             }
         }},
        {ScreenRegistry::BloomScreen,
         [](PictureDraftTest& t, const ArtistScreen& s) {
             t.tap(*toolOf(s, "01"));
             t.stage->pointerDown({700, 220});
             t.advance(0.8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        start({});
        registerPainters();
        auto screen = open(c.screen);
        // Finished changes come first, so there is an earlier draft to fall back on when the one
        // under way is lost.
        mode(c.screen).paint(*this, *screen);
        settle();
        const auto finished = capture(*screen);
        c.begin(*this, *screen);
        settle();
        // The unfinished change must already show on the canvas, or its absence after the restart
        // would prove nothing.
        ASSERT_NE(capture(*screen), finished);

        restart();
        EXPECT_EQ(capture(*open(c.screen)), finished);
    }
}

TEST_F(PictureDraftTest, SavingOrUndoingEveryChangeEndsTheDraft) {
    struct Case {
        const char* how;
        std::function<void(PictureDraftTest&, const ArtistScreen&)> end;
    };
    const Case cases[] = {
        {"saved on the way home",
         [](PictureDraftTest& t, const ArtistScreen& s) { t.saveOnTheWayHome(s, "Cara"); }},
        {"every change stepped back",
         [](PictureDraftTest& t, const ArtistScreen& s) {
             for (int i = 0; i < 3; ++i) {
                 t.tapItem(s, "stepBack");
                 t.advance(0.5);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        start({});
        registerPainters();
        auto screen = open(ScreenRegistry::CollageScreen);
        mode(ScreenRegistry::CollageScreen).paint(*this, *screen);
        // Ended while the draft of the last change is still being written.
        c.end(*this, *screen);
        // Settled only now, so a write that was still going when the draft ended gets its chance
        // to leave a file behind, which the next check would catch.
        settle();
        EXPECT_EQ(draftFiles(), std::vector<std::string>{});
    }
}

TEST_F(PictureDraftTest, ASavedPictureChangedComesBackAsThatPictureAndANewOneWaitsItsTurn) {
    // A new picture left unsaved by a kill.
    auto screen = open(ScreenRegistry::CollageScreen);
    place(*screen, "eyes", "CollageEyes_1", {560, 300});
    settle();
    const auto unsavedNew = capture(*screen);

    // A saved picture, opened from the gallery and changed before the next kill.
    restart();
    // Stored after the restart, so the gallery picture exists beside the waiting draft. Opening it
    // by id must show the picture itself, clean, and not that draft.
    const std::string saved = storePicture(-1, {ShapeSpec("CollageFaces_2", 1, 300, 150)});
    auto reopened = open(ScreenRegistry::CollageScreen, saved);
    EXPECT_FALSE(canvasOf(*reopened)->state()->dirty());
    const auto asSaved = capture(*reopened);
    pick(*reopened, "backgroundColors", "swatch_14");
    settle();
    const auto changed = capture(*reopened);
    // One manifest for the new picture and one for the changed gallery picture: the second draft
    // must not replace the first.
    EXPECT_EQ(manifests().size(), 2u);

    // Opened from the gallery, the picture is as it was left; given up, it is as saved again.
    restart();
    auto again = open(ScreenRegistry::CollageScreen, saved);
    EXPECT_EQ(capture(*again), changed);
    tapItem(*again, "home");
    answer(false);
    advance(1);
    // Opened by the same id once more, now without a draft, so what shows is the stored picture.
    EXPECT_EQ(capture(*open(ScreenRegistry::CollageScreen, saved)), asSaved);

    // The new picture's draft was never touched.
    navigator()->popToRoot();
    advance(1);
    // No id this time, which is how the new picture's draft is reached.
    EXPECT_EQ(capture(*open(ScreenRegistry::CollageScreen)), unsavedNew);
}

TEST_F(PictureDraftTest, ADamagedDraftIsDroppedWithALogLineAndTheGalleryKeepsItsPictures) {
    struct Case {
        const char* damage;
        const char* screen;
        std::function<void(PictureDraftTest&)> make;
    };
    // Creates the folder first, as there may be no drafts folder yet when a case writes its
    // manifest by hand.
    auto writeText = [](const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    };
    // Leaves a real splatter draft on disk and returns the path of its drawing file, read from the
    // manifest so that the test need not know how such files are named.
    auto paintedDraft = [](PictureDraftTest& t) {
        auto screen = t.open(ScreenRegistry::SplatterScreen);
        mode(ScreenRegistry::SplatterScreen).paint(t, *screen);
        settle();
        const auto manifest = t.drafts() / t.manifests().at(0);
        std::ifstream in(manifest);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // 25 is the length of the searched text, from its first quote to the one that opens the
        // value, so at points to the name's first character. For "drawingBitmapDataFile":"none.ba"
        // the next quote is 7 characters on, which gives none.ba.
        const auto at = text.find("\"drawingBitmapDataFile\":\"") + 25;
        return t.drafts() / text.substr(at, text.find('"', at) - at);
    };
    const Case cases[] = {
        {"a manifest that is no JSON", ScreenRegistry::CollageScreen,
         [&](PictureDraftTest& t) {
             // Cut off inside a string, as a half-written file would be.
             writeText(t.drafts() / "CollageScreen-1.draft", "{\"$alias\":\"smudge.canvas.model.busi");
         }},
        {"a manifest of another kind of picture", ScreenRegistry::CollageScreen,
         [&](PictureDraftTest& t) {
             // Well-formed JSON under the collage painter's file name, but its alias names a
             // drawing snapshot, so reading the text succeeds and the kind has to be checked.
             writeText(t.drafts() / "CollageScreen-2.draft",
                       "{\"$alias\":\"smudge.canvas.model.business.DrawingCanvasSnapshot\",\"id\":\"\","
                       "\"drawingBitmapDataFile\":\"none.ba\"}");
         }},
        {"its drawing gone", ScreenRegistry::SplatterScreen,
         [&](PictureDraftTest& t) { std::filesystem::remove(paintedDraft(t)); }},
        {"its drawing cut short", ScreenRegistry::SplatterScreen,
         [&](PictureDraftTest& t) {
             const auto drawing = paintedDraft(t);
             // The file is still there under the right name, so finding it is not enough; its
             // length has to be noticed.
             std::filesystem::resize_file(drawing, std::filesystem::file_size(drawing) / 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        start({});
        registerPainters();
        auto saving = open(ScreenRegistry::CollageScreen);
        // Saves one good picture first, so there is something in the gallery that dropping a bad
        // draft could harm.
        mode(ScreenRegistry::CollageScreen).paint(*this, *saving);
        const auto list = saveOnTheWayHome(*saving, "Guardado");
        ASSERT_EQ(list.size(), 1u);
        const auto galleryFiles = filesIn(storage / Constants::ContentFolder).size();
        // The blank reference is captured before the damage is made, while no draft can affect
        // what the painter shows.
        const auto blank = capture(*open(c.screen));
        navigator()->popToRoot();
        advance(1);
        c.make(*this);

        ::testing::internal::CaptureStderr();
        restart();
        auto screen = open(c.screen);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Draft dropped: "), std::string::npos) << log;
        EXPECT_EQ(capture(*screen), blank);
        EXPECT_FALSE(canvasOf(*screen)->state()->dirty());
        // The damaged manifest must be gone too, or the same draft would be tried again at every
        // start.
        EXPECT_EQ(manifests(), std::vector<std::string>{});
        EXPECT_EQ(gallery().size(), 1u);
        // Counting the content files as well as the gallery entries catches a stored file deleted
        // along with the draft.
        EXPECT_EQ(filesIn(storage / Constants::ContentFolder).size(), galleryFiles);
    }
}

TEST_F(PictureDraftTest, WhatTheDiskRefusesLeavesTheDraftBefore) {
    struct Case {
        const char* refused;
        std::function<void(PictureDraftTest&, const ArtistScreen&)> after;  // on a refusing disk
    };
    const Case cases[] = {
        {"the draft of a new stroke",
         [](PictureDraftTest& t, const ArtistScreen&) {
             // Held until settle has run, so the new stroke's draft is attempted while the folder
             // refuses writes.
             ReadOnlyFile refusing(t.drafts());
             // Checks that the refusal really took hold; on a folder that still accepts files the
             // case would test nothing.
             ASSERT_TRUE(refusing.readOnly());
             t.drag({200, 600}, {800, 200}, 0.6);
             settle();
         }},
        {"the save",
         [](PictureDraftTest& t, const ArtistScreen& s) {
             // A file where the thumbnail folder should be: the thumbnail cannot be written.
             std::ofstream(t.storage / Constants::ThumbnailFolder) << "x";
             // Goes home, agrees to save under a name, then answers the dialog that follows. The
             // empty gallery afterwards shows that the save did not go through.
             t.tapItem(s, "home");
             t.answer(true, "uno");
             t.answer(true);
             EXPECT_TRUE(t.gallery().empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        start({});
        registerPainters();
        auto screen = open(ScreenRegistry::SplatterScreen);
        mode(ScreenRegistry::SplatterScreen).paint(*this, *screen);
        settle();
        const auto kept = capture(*screen);
        c.after(*this, *screen);

        restart();
        // Both cases expect the same picture: the last one whose draft was written in full,
        // without the refused stroke and despite the failed save.
        EXPECT_EQ(capture(*open(ScreenRegistry::SplatterScreen)), kept);
    }
}

TEST_F(PictureDraftTest, TheStartSweepsWhatNoDraftNames) {
    auto screen = open(ScreenRegistry::SplatterScreen);
    mode(ScreenRegistry::SplatterScreen).paint(*this, *screen);
    settle();
    // Holds the live draft's manifest together with its data files, so the final comparison fails
    // if the sweep takes too much as well as too little.
    const auto kept = draftFiles();
    // What a kill leaves: a file half-written, and the pixel file of a draft whose manifest never came.
    for (const char* left : {".a.ba.part", "b.ba"}) std::ofstream(drafts() / left) << "pixels";
    restart();
    EXPECT_EQ(draftFiles(), kept);
}

}  // namespace
}  // namespace smudge::testing
