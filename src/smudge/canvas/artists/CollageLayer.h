#pragma once

#include "display/Event.h"
#include "display/Geometry.h"
#include "smudge/canvas/AbstractShapeLayer.h"

#include <map>
#include <memory>
#include <string>

namespace smudge {

// The shape layer of the Collage mode: a part picked in a palette arrives under the finger and
// is dragged until released; any part can be dragged again later. Faces (asset classes with
// "CollageFaces_" in their names) go beneath the other parts and stay within the drawing area
// as they arrive.
class CollageLayer final : public AbstractShapeLayer {
public:
    CollageLayer() = default;

    // Places the part at the pointer, drags it as a new part and makes it selectable and draggable.
    void setShape(std::shared_ptr<display::MovieClip> part) override;
    // Sizes and places a picked part at the pointer and puts it in the layer.
    std::shared_ptr<display::MovieClip> addShape(const std::shared_ptr<display::MovieClip>& part);
    // A press on the part drags it.
    void addShapeMouseListeners(const std::shared_ptr<display::MovieClip>& part) override;
    // A part of a reopened picture, already scaled and placed: on top, draggable and selectable,
    // and nothing recorded.
    void addRecoveredShape(const std::shared_ptr<display::MovieClip>& part);

protected:
    void removeShapeMouseListeners(const std::shared_ptr<display::MovieClip>& part) override;
    // Drags the pressed part (with the press), or currentShape as a new part (without).
    void startShapeDrag(display::PointerEvent* press);

private:
    enum class StepType { Add, Move };
    using Listeners = std::map<std::weak_ptr<display::MovieClip>, display::ListenerId,
                               std::owner_less<std::weak_ptr<display::MovieClip>>>;

    void dropShape();
    std::shared_ptr<CollageLayer> collageSelf();

    StepType stepType_ = StepType::Add;
    display::Point positionBeforeDrag_;
    Listeners pressListeners_;
};

}  // namespace smudge
