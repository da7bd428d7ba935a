#pragma once

#include "display/MovieClip.h"
#include "display/Sprite.h"
#include "signals/Signal.h"
#include "smudge/canvas/ICanvasLayer.h"

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gestures {
class Gesture;
}

namespace smudge {

class IStep;

// A canvas layer of vector shapes, its display children in stacking order (the first lowest).
// A long press or a double tap selects a shape, which then pulses green; a click on the
// background clears the selection; the selected shapes can be deleted as one undoable step.
// Subclasses decide how shapes arrive and move.
class AbstractShapeLayer : public display::Sprite, public ICanvasLayer {
public:
    // True each time a shape joins the selection, false when the selection is emptied.
    signals::Signal<bool> selectionChanged;

    void setParentCanvas(Canvas& canvas) override { canvas_ = &canvas; }
    bool hasOwnContainer() const override { return true; }
    std::shared_ptr<display::DisplayObject> container() override { return shared(); }
    // The canvas must have its background layer by now: its clicks clear the selection.
    void init() override;
    void recordIn(IPictureRecorder& recorder) const override;
    // While a shape follows the finger until it is released.
    bool changing() const override { return releaseSubscription_ != 0; }
    void reset() override;
    void dispose() override;
    // The shape being planted or dragged lands as the release would leave it.
    void endPress() override;

    virtual void setShape(std::shared_ptr<display::MovieClip> shape);
    // Deletes the selected shapes that are still in the layer, as one "shapeDeleteStep".
    void removeSelectedShapes();
    // Takes `shapes` out of the layer with their gestures and listeners, recording nothing; a
    // selection holding any of them is emptied.
    void takeOut(const std::vector<std::shared_ptr<display::MovieClip>>& shapes);
    // A long press or a double tap on the shape selects it.
    void addShapeSelectionGestures(const std::shared_ptr<display::MovieClip>& shape);
    // What makes a shape react to the pointer beyond selection; nothing here.
    virtual void addShapeMouseListeners(const std::shared_ptr<display::MovieClip>& shape);
    // The scale a saved picture keeps of one of the shapes: its own, unless the layer sizes its
    // shapes otherwise.
    virtual double savedScaleOf(const display::DisplayObject& shape) const { return shape.scaleX(); }
    // The colours a saved shape keeps, in the layer's own order; none for shapes whose colours
    // come from their asset.
    virtual std::vector<std::uint32_t> savedColorsOf(const display::DisplayObject&) const { return {}; }

    const std::vector<std::shared_ptr<display::MovieClip>>& selections() const { return selections_; }
    const std::shared_ptr<display::MovieClip>& currentShape() const { return currentShape_; }

protected:
    AbstractShapeLayer() = default;

    // Undoes addShapeMouseListeners, for shapes that leave the layer by deletion or reset.
    virtual void removeShapeMouseListeners(const std::shared_ptr<display::MovieClip>& shape);
    void unSelectShapes();
    // Selectable only after a moment, so that the press that brought the shape in does not count
    // towards a long press or a double tap on it.
    void addShapeSelectionGesturesSoon(const std::shared_ptr<display::MovieClip>& shape);
    // `released` runs once, at the next release of the pointer anywhere on the stage; listening
    // again drops what was listening before.
    void listenForRelease(std::function<void()> released);
    void stopListeningForRelease();
    // Raises a history event of `type` carrying `step` from this layer.
    void raise(const std::string& type, std::shared_ptr<IStep> step);
    std::shared_ptr<AbstractShapeLayer> self();

    Canvas* canvas() const { return canvas_; }
    std::shared_ptr<display::MovieClip> currentShape_;

private:
    void select(const std::shared_ptr<display::MovieClip>& shape);
    void disposeGesturesOf(const std::vector<std::shared_ptr<display::MovieClip>>& shapes);
    // Empties the layer; `notify` tells whether the emptied selection is announced.
    void clear(bool notify);

    Canvas* canvas_ = nullptr;                                     // the canvas owns this layer
    std::vector<std::shared_ptr<display::MovieClip>> selections_;  // in the order of selection
    std::vector<std::shared_ptr<gestures::Gesture>> gestures_;
    signals::SubscriptionId backgroundClickSubscription_ = 0;
    // The stage whose next release is awaited, while one is.
    std::weak_ptr<display::DisplayObject> releaseStage_;
    signals::SubscriptionId releaseSubscription_ = 0;
    std::function<void()> released_;  // what that release does
};

}  // namespace smudge
