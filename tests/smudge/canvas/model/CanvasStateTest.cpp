/*
 * Checks the undo history of a canvas by raising steps from a layer and watching what the canvas
 * state does with them. Each raised event carries a probe that writes its back, forward and
 * dispose calls into `steps`, while the subscription made in SetUp writes the reported values of
 * dirty into `changes`. The tests compare these logs whole, so an extra, missing or misplaced call
 * fails them just as a wrong one does.
 */
#include "smudge/canvas/model/CanvasState.h"

#include "smudge/canvas/CanvasFixture.h"
#include "smudge/canvas/model/IStep.h"

#include <functional>

namespace smudge::testing {
namespace {

// A step that tells what happened to it, in `log`.
class ProbeStep final : public IStep {
public:
    // The log is kept by address, so the vector must outlive each step that writes to it.
    ProbeStep(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(&log) {}
    IStep& back() override {
        log_->push_back("back " + name_);
        return *this;
    }
    IStep& forward() override {
        log_->push_back("forward " + name_);
        return *this;
    }
    // Only logs, so a step released twice would show up as a second entry.
    void dispose() override { log_->push_back("dispose " + name_); }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class CanvasStateTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        makeCanvas();
        state = canvas->state();
        // Subscribed once the canvas exists, and to this canvas alone: a test that makes another
        // one gets nothing from it in `changes`.
        state->changed.subscribe([this](bool dirty) { changes.push_back(dirty); });
    }

    // A step raised by a layer, as it bubbles up to the canvas.
    void raise(const std::string& name, const std::string& type = HistoryEvent::TypeDrawingStep) {
        // The event lives only for this call. A later step back still reaches the probe because
        // the shared pointer keeps it alive in the history.
        HistoryEvent event(type, std::make_shared<ProbeStep>(name, steps));
        layer->dispatchEvent(event);
    }

    // Belongs to the canvas, so it has to be fetched again after another makeCanvas().
    CanvasState* state = nullptr;
    std::vector<bool> changes;
    std::vector<std::string> steps;
};

TEST_F(CanvasStateTest, ChangedReportsOnlyTheTransitionsOfDirty) {
    raise("a");
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    raise("b");
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(state->dirty());

    // Two steps were made, so the first step back leaves one and the state stays dirty. Only the
    // second empties the history and reports false.
    state->stepBack();
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(state->dirty());
    state->stepBack();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(state->dirty());

    raise("c");
    state->reset();
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(CanvasStateTest, StepsGoBackNewestFirstAndComeForwardInTheOrderTheyWereMade) {
    std::vector<bool> forwards;
    state->forwardChanged.subscribe([&forwards](bool can) { forwards.push_back(can); });
    raise("a");
    raise("b");
    raise("c");
    steps.clear();
    // Stepping forward becomes possible with the first of the three steps back, so `forwards` gets
    // a single true.
    for (int i = 0; i < 3; ++i) state->stepBack();
    EXPECT_EQ(steps, (std::vector<std::string>{"back c", "back b", "back a"}));
    EXPECT_FALSE(state->dirty());
    EXPECT_TRUE(state->canStepForward());
    EXPECT_EQ(forwards, (std::vector<bool>{true}));

    steps.clear();
    state->stepForward();
    state->stepForward();
    EXPECT_EQ(steps, (std::vector<std::string>{"forward a", "forward b"}));
    // True came with "a", false with the third step back, and true again with the first step
    // forward.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    // Going back over "b" while "c" is still waiting must put "b" in front of "c", so the next two
    // steps forward are b, then c.
    state->stepBack();
    state->stepForward();
    state->stepForward();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"forward a", "forward b", "back b", "forward b", "forward c"}));
    EXPECT_FALSE(state->canStepForward());
    // Something was left to step forward to from the first step back until "c" was taken, so false
    // comes only now.
    EXPECT_EQ(forwards, (std::vector<bool>{true, false}));

    // With nothing to take, neither does anything, nor reports anything.
    state->reset();
    // The reset has just disposed of a, b and c, and those entries would hide whether the next two
    // calls log anything.
    steps.clear();
    tracker->events.clear();
    state->stepBack();
    state->stepForward();
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(tracker->events.empty());
}

TEST_F(CanvasStateTest, StepsSteppedBackAreReleasedByANewChangeASaveANewPictureAndTheEnd) {
    struct Case {
        const char* what;
        std::function<void()> clear;
        std::vector<std::string> released;
        // Whether forwardChanged reports false when the steps go. Disposing of the state drops
        // them without a report.
        bool told;
    };
    // The steps gone back over are released in the order they were undone, b before a. "keep" was
    // still done, so only a reset or the end releases it, and after them. The lambdas read `state`
    // when called and so act on the canvas of the current case.
    const std::vector<Case> cases{
        {"a new change", [this] { raise("new"); }, {"dispose b", "dispose a"}, true},
        {"a save", [this] { state->forgetStepsForward(); }, {"dispose b", "dispose a"}, true},
        {"a new picture", [this] { state->reset(); }, {"dispose b", "dispose a", "dispose keep"}, true},
        {"the end", [this] { state->dispose(); }, {"dispose b", "dispose a", "dispose keep"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeCanvas();
        state = canvas->state();
        std::vector<bool> forwards;
        state->forwardChanged.subscribe([&forwards](bool can) { forwards.push_back(can); });
        raise("keep");
        raise("a");
        raise("b");
        state->stepBack();
        state->stepBack();
        // Drops "back b" and "back a", so that only the releases are compared.
        steps.clear();
        c.clear();
        EXPECT_EQ(steps, c.released);
        EXPECT_FALSE(state->canStepForward());
        EXPECT_EQ(forwards, c.told ? (std::vector<bool>{true, false}) : (std::vector<bool>{true}));
        steps.clear();
        state->stepForward();
        EXPECT_TRUE(steps.empty());
    }
}

TEST_F(CanvasStateTest, EveryEditIsTrackedByItsKind) {
    struct Case {
        const std::string& type;
        const char* event;
    };
    const Case cases[] = {
        {HistoryEvent::TypeShapeAddStep, "Canvas/Edit canvas/Add shape"},
        {HistoryEvent::TypeShapeMoveStep, "Canvas/Edit canvas/Move shape"},
        {HistoryEvent::TypeShapeDeleteStep, "Canvas/Edit canvas/Delete shape"},
        {HistoryEvent::TypeBackgroundStep, "Canvas/Edit canvas/Change background color"},
        {HistoryEvent::TypeDrawingStep, "Canvas/Edit canvas/Draw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Cleared for each kind, because the comparison below also proves that one edit is tracked
        // exactly once.
        tracker->events.clear();
        raise("step", c.type);
        EXPECT_EQ(tracker->events, (std::vector<std::string>{c.event}));
    }
    // The step taken back and forward here is a drawing one, yet it is tracked as a step back and
    // forward and not as "Draw" again.
    tracker->events.clear();
    state->stepBack();
    state->stepForward();
    EXPECT_EQ(tracker->events,
              (std::vector<std::string>{"Canvas/Edit canvas/Step back", "Canvas/Edit canvas/Step forward"}));
}

TEST_F(CanvasStateTest, ResetAndDisposeReleaseEveryStepOldestFirst) {
    raise("a");
    raise("b");
    steps.clear();
    state->reset();
    EXPECT_EQ(steps, (std::vector<std::string>{"dispose a", "dispose b"}));

    raise("c");
    raise("d");
    steps.clear();
    // Made here so that its removal by dispose() can be seen.
    std::filesystem::create_directories(storage / "cache");
    state->dispose();
    EXPECT_EQ(steps, (std::vector<std::string>{"dispose c", "dispose d"}));
    EXPECT_FALSE(state->dirty());
    EXPECT_FALSE(std::filesystem::exists(storage / "cache"));

    // No longer listening, and nobody is told.
    tracker->events.clear();
    raise("e");
    EXPECT_FALSE(state->dirty());
    EXPECT_TRUE(tracker->events.empty());
    // The first pair is from "a" and the reset, the last true from "c". Disposing cleared dirty
    // without reporting false.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace smudge::testing
