/*
 * Shows one colour over the drawing area by tinting a rectangle that is drawn once, at init. A
 * change first raises a step with the old and new colours, then stores the new one, then applies
 * the tint, at once or as a fade. Reset takes the same path. Recording hands on the stored colour,
 * so a fade still running makes no difference to it.
 */
#include "smudge/canvas/BackgroundLayer.h"

#include "display/ColorTransform.h"
#include "motion/Juggler.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/IPictureRecorder.h"
#include "smudge/utils/ShapeUtil.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/steps/BackgroundStep.h"

namespace smudge {
namespace {

constexpr double FadeSeconds = 0.4;

}  // namespace

BackgroundLayer::BackgroundLayer(std::uint32_t defaultBackgroundColor)
    : defaultBackgroundColor_(defaultBackgroundColor) {}

void BackgroundLayer::init() {
    const auto& bounds = canvas_->defaultBounds();
    ShapeUtil::DrawRectangleInto(*this, bounds.width, bounds.height, defaultBackgroundColor_);
}

void BackgroundLayer::reset() { setBackgroundColor(defaultBackgroundColor_); }

void BackgroundLayer::dispose() { motion::Juggler::main().killTweensOf(this); }

void BackgroundLayer::setBackgroundColor(std::uint32_t color, bool record, bool fade) {
    if (record) {
        // Undoing a change made after black goes back to the default colour: a black that was
        // never chosen must not come back.
        const std::uint32_t previous = currentBackgroundColor_ == 0
                                           ? defaultBackgroundColor_
                                           : static_cast<std::uint32_t>(currentBackgroundColor_);
        // Raised before the stored colour is overwritten below, since the previous colour is read
        // from it. When none was chosen yet, -1 becomes 0xFFFFFFFF here, the marker for the
        // default colour.
        auto self = std::static_pointer_cast<BackgroundLayer>(shared());
        HistoryEvent event(HistoryEvent::TypeBackgroundStep,
                           std::make_shared<BackgroundStep>(self, previous, color));
        dispatchEvent(event);
    }
    currentBackgroundColor_ = static_cast<std::int32_t>(color);
    if (!fade) {
        // A fade still running would go on changing the tint after this call has set it.
        motion::Juggler::main().killTweensOf(this);
        setColorTransform(currentBackgroundColor_ == -1 ? display::ColorTransform{}
                                                        : display::ColorTransform::tint(color));
        return;
    }
    motion::TweenVars vars;
    // The rectangle is drawn in the default colour, so no tint shows it again.
    if (currentBackgroundColor_ == -1)
        vars.noTint();
    else
        vars.tint(color);
    motion::Juggler::main().to(shared(), FadeSeconds, vars);
}

void BackgroundLayer::recordIn(IPictureRecorder& recorder) const {
    recorder.recordBackgroundColor(currentBackgroundColor());
}

}  // namespace smudge
