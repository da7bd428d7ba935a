/*
 * Exercises CanvasState::save against the real store, once with a canvas that has no unsaved
 * change and once with one that has. A save is judged by its side effects: entries in the stored
 * summary list, the thumbnail and content folders, tracker events and the play count. The fixture
 * subscribes to `changed` as soon as the canvas exists, so `changes` holds the dirty reports made
 * from then on.
 */
#include "smudge/canvas/model/CanvasState.h"

#include "host/UiThread.h"
#include "smudge/Constants.h"
#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/model/business/SnapshotRecordAliases.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/services/LocalObjectStorage.h"
#include "smudge/services/RecordAliases.h"
#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include <chrono>

namespace smudge::testing {
namespace {

class CanvasStateSaveTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        useRealStore();
        // Registered first, so that the sound stays one we can count.
        kestrel::SoundManager::Instance().addSound(
            host::Sound::fromSamples(std::vector<float>(4410, 0.f), 1, 44100), "saveCanvas");
        makeCanvas();
        state = canvas->state();
        state->changed.subscribe([this](bool dirty) { changes.push_back(dirty); });
    }

    void TearDown() override {
        // Work still queued for the UI thread gets up to 20 seconds to finish before the canvas,
        // and then the store, go away.
        ASSERT_TRUE(host::UiThread::settle(std::chrono::seconds(20)));
        canvas->dispose();
        store.reset();
        CanvasFixture::TearDown();
    }

    // Counts what reached the store, not what the canvas holds in memory.
    std::size_t savedPictures() {
        return store->getObject(Constants::SnapshotSummaryListKey).records<SnapshotSummary>().size();
    }

    CanvasState* state = nullptr;
    std::vector<bool> changes;
};

TEST_F(CanvasStateSaveTest, ACleanPictureIsNotSavedAndNothingIsReported) {
    recovered("CollageFaces_1", 10, 10);
    const auto before = plays();
    state->save("nada");
    EXPECT_EQ(savedPictures(), 0u);
    EXPECT_FALSE(std::filesystem::exists(storage / Constants::ThumbnailFolder));
    EXPECT_FALSE(std::filesystem::exists(storage / Constants::ContentFolder));
    EXPECT_TRUE(tracker->events.empty());
    EXPECT_EQ(plays(), before);
}

TEST_F(CanvasStateSaveTest, ADirtyPictureIsSavedReportedAndStaysDirty) {
    background->setBackgroundColor(0x123456);
    // Drops the event tracked for the colour change, so the exact comparison below sees the save
    // alone.
    tracker->events.clear();
    const auto before = plays();

    state->save("Mi cara");
    EXPECT_EQ(savedPictures(), 1u);
    EXPECT_EQ(tracker->events, (std::vector<std::string>{"Canvas/Save canvas/Save canvas"}));
    EXPECT_EQ(plays(), before + 1);
    EXPECT_TRUE(state->dirty());
    // The one `true` comes from the colour change; saving adds no report, because the picture
    // stays dirty.
    EXPECT_EQ(changes, (std::vector<bool>{true}));

    // The history is untouched: stepping back still undoes the change.
    state->save("Mi cara otra vez");
    EXPECT_EQ(savedPictures(), 2u);
    state->stepBack();
    EXPECT_FALSE(state->dirty());
    EXPECT_EQ(background->currentBackgroundColor(), -1);
}

}  // namespace
}  // namespace smudge::testing
