#pragma once

#include "display/Event.h"
#include "display/Geometry.h"
#include "signals/Signal.h"
#include "smudge/canvas/AbstractDrawingLayer.h"
#include "smudge/canvas/artists/SplatterCompositor.h"
#include "smudge/canvas/model/MouseHelper.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace motion {
class Timer;
}

namespace smudge {

// The drawing layer of the Splatter mode: dragging throws whip-like lines of paint, thin when
// fast and thick when slow; a finger held down grows a splash of drops around it, a new and wider
// batch every 20 ms. Every move composites the stroke's lines again and every tick its drops, so
// their soft rims harden while the stroke runs; the compositor does that only where a pixel still
// changes, so a stroke costs as much at its end as at its start.
class SplatterLayer final : public AbstractDrawingLayer {
public:
    SplatterLayer();
    ~SplatterLayer() override;

    // Shows the drawing as a group over the background and fixes this layer's line width.
    void init() override;
    void dispose() override;

    // Shrinks every size on screens smaller than the design; 1 elsewhere.
    double factorScale() const { return factorScale_; }
    double midPointPush() const { return midPointPush_; }
    // The line width numerator, between 90 and 300 times the factor scale.
    double maxLineWidth() const { return maxLineWidth_; }
    // The strength of the splash under the finger.
    std::int32_t downAmount() const { return downAmount_; }
    const MouseHelper& pointerTrack() const { return *pointerTrack_; }

    signals::Signal<std::int32_t> dropsAdded;  // a batch of drops of that strength
    signals::Signal<double> lineFollowed;      // the pointer moved that far in the drawing's pixels

protected:
    void startBrush(display::PointerEvent& press) override;
    void stopBrush(display::PointerEvent* release) override;

private:
    // Follows the pointer to `pointer`, drawing the new segment when the move is long enough.
    void lineStep(display::Point pointer);
    // A batch of drops at the pointer for strength n.
    void addDrops(std::int32_t n);
    void endStroke();
    display::Point onDrawing(const display::PointerEvent& event) const;

    std::optional<MouseHelper> pointerTrack_;  // from init
    std::int32_t downAmount_ = 0;
    double factorScale_ = 1;
    double midPointPush_ = 0.8;
    double maxLineWidth_ = 0;
    std::unique_ptr<motion::Timer> pressTimer_;  // while a stroke runs
    display::ListenerId moveListener_ = 0;       // on the canvas, while a stroke runs
    SplatterCompositor compositor_;
    double lineBlur_ = 0;  // of the stroke's last segment
};

}  // namespace smudge
