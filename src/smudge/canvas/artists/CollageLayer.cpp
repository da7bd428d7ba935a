#include "smudge/canvas/artists/CollageLayer.h"

#include "display/Stage.h"
#include "kestrel/Device.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/steps/ShapeAddStep.h"
#include "smudge/canvas/model/steps/ShapeMoveStep.h"

#include <algorithm>

namespace smudge {
namespace {

constexpr const char* FaceClassMark = "CollageFaces_";
// Parts are drawn small for the palettes; on the canvas they grow by these, times the device
// scale factor.
constexpr double FaceGrowth = 11;
constexpr double PartGrowth = 1.45;
// How much of a dragged part may leave the drawing area: nine tenths on the left and top, four
// fifths on the right and bottom.
constexpr double OutsideBefore = 0.9;
constexpr double InsideAfter = 0.2;

bool isFace(const display::DisplayObject& part) {
    return part.className().find(FaceClassMark) != std::string::npos;
}

}  // namespace

void CollageLayer::setShape(std::shared_ptr<display::MovieClip> part) {
    AbstractShapeLayer::setShape(part);
    addShape(part);
    startShapeDrag(nullptr);
    addShapeSelectionGesturesSoon(part);
    addShapeMouseListeners(part);
}

std::shared_ptr<display::MovieClip> CollageLayer::addShape(const std::shared_ptr<display::MovieClip>& part) {
    const double scale = kestrel::Device::scaleFactor();
    const display::Rect& bounds = canvas()->defaultBounds();
    auto* s = stage();
    const display::Point pointer = s ? globalToLocal(s->pointerPosition()) : display::Point{};
    if (isFace(*part)) {
        part->setWidth(part->width() * FaceGrowth * scale);
        part->setHeight(part->height() * FaceGrowth * scale);
        const double w = part->width(), h = part->height();
        part->setY(std::max(std::min(pointer.y - h / 2, bounds.height - h), bounds.top()));
        part->setX(std::max(pointer.x - w / 2, bounds.left()));
        // A face is the ground of the portrait: every other part lies on it.
        addChildAt(part, 0);
    } else {
        part->setWidth(part->width() * PartGrowth * scale);
        part->setHeight(part->height() * PartGrowth * scale);
        part->setPosition(pointer.x - part->width() / 2, pointer.y - part->height() / 2);
        addChild(part);
    }
    return part;
}

void CollageLayer::addShapeMouseListeners(const std::shared_ptr<display::MovieClip>& part) {
    std::weak_ptr<CollageLayer> weakSelf = collageSelf();
    pressListeners_[part] =
        part->addEventListener(display::EventType::PointerDown, [weakSelf](display::Event& e) {
            auto* press = dynamic_cast<display::PointerEvent*>(&e);
            if (auto self = weakSelf.lock(); self && press) self->startShapeDrag(press);
        });
}

void CollageLayer::addRecoveredShape(const std::shared_ptr<display::MovieClip>& part) {
    addChild(part);
    addShapeMouseListeners(part);
    addShapeSelectionGestures(part);
}

void CollageLayer::removeShapeMouseListeners(const std::shared_ptr<display::MovieClip>& part) {
    auto it = pressListeners_.find(part);
    if (it == pressListeners_.end()) return;
    part->removeEventListener(it->second);
    pressListeners_.erase(it);
}

void CollageLayer::startShapeDrag(display::PointerEvent* press) {
    if (press) {
        auto* pressed = press->currentTarget();
        currentShape_ = std::static_pointer_cast<display::MovieClip>(pressed->shared());
        stepType_ = StepType::Move;
    } else {
        stepType_ = StepType::Add;
    }
    auto* s = stage();
    if (!currentShape_ || !s) return;
    const double w = currentShape_->width(), h = currentShape_->height();
    const display::Rect& bounds = canvas()->defaultBounds();
    const display::Rect limits{-OutsideBefore * w, -OutsideBefore * h,
                               bounds.width + (OutsideBefore - InsideAfter) * w,
                               bounds.height + (OutsideBefore - InsideAfter) * h};
    positionBeforeDrag_ = {currentShape_->x(), currentShape_->y()};
    currentShape_->startDrag(false, limits);
    // One drag at a time: a drag that takes over another ends with the same release.
    listenForRelease([this] { dropShape(); });
}

void CollageLayer::dropShape() {
    stopListeningForRelease();
    if (!currentShape_) return;
    currentShape_->stopDrag();
    if (stepType_ == StepType::Add) {
        // A new part counts even when it was let go where it arrived.
        raise(HistoryEvent::TypeShapeAddStep, std::make_shared<ShapeAddStep>(self(), currentShape_));
    } else if (currentShape_->x() != positionBeforeDrag_.x || currentShape_->y() != positionBeforeDrag_.y) {
        raise(HistoryEvent::TypeShapeMoveStep,
              std::make_shared<ShapeMoveStep>(currentShape_, positionBeforeDrag_));
    }
}

std::shared_ptr<CollageLayer> CollageLayer::collageSelf() {
    return std::static_pointer_cast<CollageLayer>(shared());
}

}  // namespace smudge
