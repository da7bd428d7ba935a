/*
 * Stacks the layers of a picture, clips them to the drawing area and passes each request on to
 * them in the order they were added. Scaling comes first, then the layers, then init, because init
 * builds the layers from the bounds and applies the magnification last. Reset and dispose also
 * reach the undo history, each in an order that matters.
 */
#include "smudge/canvas/Canvas.h"

#include "smudge/canvas/IBackgroundLayer.h"
#include "smudge/canvas/ICanvasLayer.h"
#include "smudge/utils/ShapeUtil.h"
#include "smudge/canvas/model/CanvasState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace smudge {

Canvas::Canvas(double width, double height)
    : defaultBounds_{0, 0, width, height},
      scaleFactor_(std::numeric_limits<double>::quiet_NaN()),
      state_(std::make_unique<CanvasState>(*this)) {}

// Defined here because the unique_ptr to CanvasState needs the complete type to delete it.
Canvas::~Canvas() = default;

Canvas& Canvas::setScaling(double factor) {
    // Written so that NaN is refused as well.
    if (!(factor >= 1)) return *this;
    // With a width of 1000 and a factor of 2, layers are built 500 units wide and init doubles the
    // scale, so the canvas still covers 1000.
    defaultBounds_.width /= factor;
    defaultBounds_.height /= factor;
    scaleFactor_ = factor;
    return *this;
}

Canvas& Canvas::addLayer(std::shared_ptr<ICanvasLayer> layer) {
    layer->setParentCanvas(*this);
    layers_.push_back(layer);
    if (std::dynamic_pointer_cast<IBackgroundLayer>(layer)) {
        background_ = layer->container();
        // Made on adding rather than at init, so the click signal exists before any layer's init
        // asks for it.
        backgroundClicked_ = std::make_unique<display::PointerSignal>(*background_);
    }
    return *this;
}

Canvas& Canvas::init() {
    for (const auto& layer : layers_) {
        layer->init();
        if (layer->hasOwnContainer()) addChild(layer->container());
    }
    auto mask = ShapeUtil::GetRectangleSprite(defaultBounds_.width, defaultBounds_.height);
    addChild(mask);
    setMask(mask);
    if (!std::isnan(scaleFactor_)) {
        setScaleX(scaleX() * scaleFactor_);
        setScaleY(scaleY() * scaleFactor_);
    }
    return *this;
}

bool Canvas::changing() const {
    return std::any_of(layers_.begin(), layers_.end(), [](const auto& layer) { return layer->changing(); });
}

double Canvas::magnification() const { return std::isnan(scaleFactor_) ? 1.0 : scaleFactor_; }

void Canvas::reset() {
    // Layers go first: the background records its own reset as a step, which would otherwise stay
    // in the emptied history.
    for (const auto& layer : layers_) layer->reset();
    if (state_) state_->reset();
}

void Canvas::endPress() {
    for (const auto& layer : layers_) layer->endPress();
}

void Canvas::dispose() {
    if (state_) {
        state_->dispose();
        state_.reset();
    }
    for (const auto& layer : layers_) layer->dispose();
    removeChildren();
    if (backgroundClicked_) {
        // The signal was built on the background object, so it goes before the reference to that
        // object is released.
        backgroundClicked_->unsubscribeAll();
        backgroundClicked_.reset();
    }
    background_.reset();
    layers_.clear();
    setMask(nullptr);
}

}  // namespace smudge
