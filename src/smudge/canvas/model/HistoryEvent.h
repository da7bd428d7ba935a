#pragma once

#include "display/Event.h"

#include <array>
#include <memory>
#include <string>

namespace smudge {

class IStep;

// A change to a picture, raised by a layer and bubbling up to its canvas, where the history
// records it.
class HistoryEvent final : public display::Event {
public:
    static inline const std::string TypeBackgroundStep = "backgroundColorStep";
    static inline const std::string TypeShapeAddStep = "shapeAddStep";
    static inline const std::string TypeShapeMoveStep = "shapeMoveStep";
    static inline const std::string TypeShapeDeleteStep = "shapeDeleteStep";
    static inline const std::string TypeDrawingStep = "drawingStep";
    // Every history type, for listeners that hear them all.
    static inline const std::array<std::string, 5> Types = {
        TypeBackgroundStep, TypeShapeAddStep, TypeShapeMoveStep, TypeShapeDeleteStep, TypeDrawingStep};

    HistoryEvent(std::string type, std::shared_ptr<IStep> step)
        : display::Event(std::move(type), true), step_(std::move(step)) {}

    const std::shared_ptr<IStep>& step() const { return step_; }

private:
    std::shared_ptr<IStep> step_;
};

}  // namespace smudge
