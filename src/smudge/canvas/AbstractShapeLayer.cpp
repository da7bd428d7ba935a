/*
 * Holds shapes as its children and lets the user select and delete them. A long press or double
 * tap reaches select, which starts an endless pulse and adds the shape to the selection; a click
 * on the background, a deletion or a reset empties the whole selection through unSelectShapes.
 * Deleting raises a history step with the shapes and their former child indexes. Apart from this,
 * listenForRelease arms a single callback that the stage's pointer-up or a call of endPress runs
 * once.
 */
#include "smudge/canvas/AbstractShapeLayer.h"

#include "display/Stage.h"
#include "gestures/LongPressGesture.h"
#include "gestures/TapGesture.h"
#include "motion/Ease.h"
#include "motion/Juggler.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/IPictureRecorder.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/steps/ShapeDeleteStep.h"

#include <algorithm>
#include <stdexcept>

namespace smudge {
namespace {

constexpr double PulseSeconds = 0.3;
constexpr double PulseAlpha = 0.4;
constexpr std::uint32_t PulseTint = 0x00FF00;
constexpr double SelectableAfterSeconds = 0.1;

bool holds(const std::vector<std::shared_ptr<display::MovieClip>>& shapes,
           const display::DisplayObject* shape) {
    return std::any_of(shapes.begin(), shapes.end(), [shape](const auto& s) { return s.get() == shape; });
}

}  // namespace

void AbstractShapeLayer::init() {
    auto* backgroundClicked = canvas_->backgroundClicked();
    if (!backgroundClicked) throw std::logic_error("A shape layer needs a background layer beneath it");
    backgroundClickSubscription_ =
        backgroundClicked->subscribe([this](display::PointerEvent&) { unSelectShapes(); });
}

void AbstractShapeLayer::reset() { clear(true); }

void AbstractShapeLayer::dispose() {
    // Dropping the callback first means a press still under way ends without running it. canvas_
    // is cleared only after the background subscription, whose handler holds a plain pointer to
    // this layer, has been removed.
    stopListeningForRelease();
    clear(false);
    if (canvas_ && canvas_->backgroundClicked())
        canvas_->backgroundClicked()->unsubscribe(backgroundClickSubscription_);
    backgroundClickSubscription_ = 0;
    canvas_ = nullptr;
    currentShape_.reset();
    selectionChanged.unsubscribeAll();
}

void AbstractShapeLayer::setShape(std::shared_ptr<display::MovieClip> shape) {
    currentShape_ = std::move(shape);
}

void AbstractShapeLayer::removeSelectedShapes() {
    // A shape whose addition was undone while it was selected is no longer here: it has nothing
    // left to delete, and only leaves the selection.
    std::vector<std::shared_ptr<display::MovieClip>> deleted;
    for (const auto& shape : selections_)
        if (shape->parent() == this) deleted.push_back(shape);

    // A selected shape that is no longer here keeps its gestures: a step forward may bring it back.
    ShapeDeleteStep::Indexes indexes;
    // Indexes are read before anything is removed, because each removal shifts the later children:
    // shapes at 1 and 3 are recorded as such, while after taking out the first the second would
    // read 2.
    for (const auto& shape : deleted) indexes[shape] = getChildIndex(*shape);
    // This already empties selections_, which is why a separate list is passed. The unSelectShapes
    // at the end has work left only when no selected shape was still in the layer.
    takeOut(deleted);
    if (!deleted.empty())
        raise(HistoryEvent::TypeShapeDeleteStep, std::make_shared<ShapeDeleteStep>(self(), deleted, indexes));
    unSelectShapes();
}

void AbstractShapeLayer::takeOut(const std::vector<std::shared_ptr<display::MovieClip>>& shapes) {
    // One selected shape among them is enough to drop the whole selection, including shapes that
    // stay in the layer.
    if (std::any_of(shapes.begin(), shapes.end(),
                    [this](const auto& shape) { return holds(selections_, shape.get()); }))
        unSelectShapes();
    disposeGesturesOf(shapes);
    for (const auto& shape : shapes) {
        if (shape->parent() != this) continue;
        removeShapeMouseListeners(shape);
        removeChild(*shape);
    }
}

void AbstractShapeLayer::addShapeSelectionGestures(const std::shared_ptr<display::MovieClip>& shape) {
    // Held weakly so that the gestures' callbacks do not keep a removed shape alive.
    std::weak_ptr<display::MovieClip> weakShape = shape;
    auto selectShape = [this, weakShape] {
        if (auto s = weakShape.lock()) select(s);
    };
    auto longPress = std::make_shared<gestures::LongPressGesture>(shape);
    longPress->began.subscribe(selectShape);
    auto doubleTap = std::make_shared<gestures::TapGesture>(shape, 2);
    doubleTap->recognized.subscribe(selectShape);
    gestures_.push_back(longPress);
    gestures_.push_back(doubleTap);
}

void AbstractShapeLayer::addShapeMouseListeners(const std::shared_ptr<display::MovieClip>&) {}

// takeOut calls this while the shape is still a child, clear only after removing it, so nothing
// here may rely on the shape's parent.
void AbstractShapeLayer::removeShapeMouseListeners(const std::shared_ptr<display::MovieClip>&) {}

void AbstractShapeLayer::unSelectShapes() {
    if (selections_.empty()) return;
    for (const auto& shape : selections_) {
        // The pulse never completes by itself and would overwrite the restored colours and alpha
        // on a later frame, so it is killed first.
        motion::Juggler::main().killTweensOf(shape.get());
        shape->setColorTransform({});
        shape->setAlpha(1);
    }
    selections_.clear();
    selectionChanged.dispatch(false);
}

void AbstractShapeLayer::addShapeSelectionGesturesSoon(const std::shared_ptr<display::MovieClip>& shape) {
    std::weak_ptr<AbstractShapeLayer> weakSelf = self();
    std::weak_ptr<display::MovieClip> weakShape = shape;
    motion::Juggler::main().delayedCall(SelectableAfterSeconds, [weakSelf, weakShape] {
        auto layer = weakSelf.lock();
        auto s = weakShape.lock();
        // A shape that left the layer in the meantime (a reset) is no longer to be selected.
        if (layer && s && s->parent() == layer.get()) layer->addShapeSelectionGestures(s);
    });
}

void AbstractShapeLayer::listenForRelease(std::function<void()> released) {
    // Only one callback can be armed; an earlier one is dropped without being called. Off the
    // stage nothing is armed, and endPress then does nothing.
    stopListeningForRelease();
    auto* s = stage();
    if (!s) return;
    releaseStage_ = s->weak_from_this();
    released_ = std::move(released);
    std::weak_ptr<AbstractShapeLayer> weakSelf = self();
    releaseSubscription_ = s->stagePointerUp.subscribeOnce([weakSelf](display::Point) {
        if (auto layer = weakSelf.lock()) layer->endPress();
    });
}

void AbstractShapeLayer::stopListeningForRelease() {
    // After a pointer-up the one-time subscription has already removed itself, and unsubscribe
    // ignores an id it does not find. Ids start at 1, so 0 matches none.
    if (auto s = releaseStage_.lock())
        static_cast<display::Stage&>(*s).stagePointerUp.unsubscribe(releaseSubscription_);
    releaseStage_.reset();
    releaseSubscription_ = 0;
    released_ = nullptr;
}

void AbstractShapeLayer::endPress() {
    if (!released_) return;
    // Moved out first because stopListeningForRelease clears the member. Calling it last also lets
    // the callback arm a new release without that being wiped.
    auto released = std::move(released_);
    stopListeningForRelease();
    released();
}

void AbstractShapeLayer::raise(const std::string& type, std::shared_ptr<IStep> step) {
    HistoryEvent event(type, std::move(step));
    dispatchEvent(event);
}

std::shared_ptr<AbstractShapeLayer> AbstractShapeLayer::self() {
    return std::static_pointer_cast<AbstractShapeLayer>(shared());
}

void AbstractShapeLayer::select(const std::shared_ptr<display::MovieClip>& shape) {
    // A shape that is both double-tapped and long-pressed gets one pulse and one entry.
    if (holds(selections_, shape.get())) return;
    motion::Juggler::main().to(
        shape, PulseSeconds,
        motion::TweenVars().alpha(PulseAlpha).tint(PulseTint).ease(motion::Ease::sineIn).yoyo());
    selections_.push_back(shape);
    selectionChanged.dispatch(true);
}

void AbstractShapeLayer::disposeGesturesOf(const std::vector<std::shared_ptr<display::MovieClip>>& shapes) {
    // A shape's long press and double tap are separate entries with the same target, so both go.
    std::erase_if(gestures_, [&shapes](const std::shared_ptr<gestures::Gesture>& gesture) {
        if (!holds(shapes, gesture->target())) return false;
        gesture->dispose();
        return true;
    });
}

void AbstractShapeLayer::clear(bool notify) {
    for (const auto& gesture : gestures_) gesture->dispose();
    gestures_.clear();
    if (notify) {
        unSelectShapes();
    } else {
        // The pulses are still running on this path, and no subscriber hears of the change; the
        // loop below kills the tweens of the children it removes.
        selections_.clear();
    }
    while (numChildren() > 0) {
        auto child = removeChildAt(0);
        motion::Juggler::main().killTweensOf(child.get());
        if (auto shape = std::dynamic_pointer_cast<display::MovieClip>(child))
            removeShapeMouseListeners(shape);
    }
}

void AbstractShapeLayer::recordIn(IPictureRecorder& recorder) const { recorder.recordShapes(*this); }

}  // namespace smudge
