#include "smudge/canvas/artists/PosterLayer.h"

#include "kestrel/Device.h"
#include "smudge/canvas/Canvas.h"

namespace smudge {
namespace {

constexpr double TipScale = 1.4;  // of the device scale factor, on screen
constexpr double BlurPerScale = 5;
constexpr int BlurQuality = 3;

}  // namespace

void PosterLayer::init() {
    setDrawingBlendMode(display::BlendMode::Multiply);
    // The canvas magnifies what the layer draws: the tip keeps its share of the picture on every device.
    brushScale = TipScale * kestrel::Device::scaleFactor() / (canvas() ? canvas()->magnification() : 1.0);
    AbstractDrawingLayer::init();
}

void PosterLayer::reset() {
    AbstractDrawingLayer::reset();
    setEnabled(false);
}

void PosterLayer::startBrush(display::PointerEvent& press) {
    AbstractDrawingLayer::startBrush(press);
    tip_ = getBrushShape(brushColor);
    const double blur = BlurPerScale * brushScale;
    tip_->setFilters({display::BlurFilter{blur, blur, BlurQuality}});
    dab(press);
    stopFollowing();
    moveListener_ =
        canvas()->addEventListener(display::EventType::PointerMove, [this](display::Event& event) {
            if (auto* move = dynamic_cast<display::PointerEvent*>(&event)) dab(*move);
        });
}

void PosterLayer::stopBrush(display::PointerEvent* release) {
    AbstractDrawingLayer::stopBrush(release);
    stopFollowing();
    tip_.reset();
}

void PosterLayer::dab(const display::PointerEvent& event) {
    if (!tip_) return;
    const display::Point at = globalToLocal(event.stagePoint());
    const display::Matrix place = display::Matrix::translation(at.x, at.y);
    // Each dab goes over the paint already there; the tint comes from how the whole drawing is
    // shown over the print.
    draw(*tip_, &place, display::BlendMode::Layer);
    dabbed.dispatch(at);
}

void PosterLayer::stopFollowing() {
    if (moveListener_ && canvas()) canvas()->removeEventListener(moveListener_);
    moveListener_ = 0;
}

void PosterLayer::dispose() {
    stopFollowing();
    tip_.reset();
    AbstractDrawingLayer::dispose();
}

}  // namespace smudge
