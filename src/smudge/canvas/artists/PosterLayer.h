#pragma once

#include "signals/Signal.h"
#include "smudge/canvas/AbstractDrawingLayer.h"

#include <memory>

namespace smudge {

// The Poster mode's drawing layer: the grey print of a photo as its background picture and, over
// it, the paint, shown multiplied so that it tints the print like transparent ink. The brush lays
// one soft round dab at the press and one at every move; nothing is drawn between them.
class PosterLayer final : public AbstractDrawingLayer {
public:
    PosterLayer() = default;

    // The paint multiplies with the print, and the tip grows with the device.
    void init() override;
    // Also switches the brush off: a new print waits for the screen to switch it on again.
    void reset() override;
    void dispose() override;

    signals::Signal<display::Point> dabbed;  // where each dab went, in the layer's coordinates

protected:
    void startBrush(display::PointerEvent& press) override;
    void stopBrush(display::PointerEvent* release) override;

private:
    void dab(const display::PointerEvent& event);
    void stopFollowing();

    // The blurred tip in the brush colour, made at the press and moved for every dab.
    std::shared_ptr<display::Shape> tip_;
    display::ListenerId moveListener_ = 0;  // on the canvas during a stroke
};

}  // namespace smudge
