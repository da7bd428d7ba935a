#pragma once

#include "display/Event.h"
#include "display/Geometry.h"
#include "signals/Signal.h"
#include "smudge/canvas/AbstractShapeLayer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace motion {
class Timer;
}

namespace smudge {

// The flower layer of the Bloom mode. A press on the background plants a copy of the chosen
// flower under the finger, with its petals in warm colours and a green stem from the vase; its
// head swells to twice its planted size and shrinks to half of it for as long as the finger is
// held, and keeps the size it has when the finger is lifted. Flowers can be selected and deleted
// like any shape, but never moved or grown again.
class BloomLayer final : public AbstractShapeLayer {
public:
    // The petal colours, shared by every flower layer; each colouring reorders them.
    using Palette = std::array<std::uint32_t, 13>;
    static Palette& petalColors();

    // The quadratic stem of a flower standing at `flower` (canvas coordinates) over a vase, in
    // the flower's own coordinates: from the top centre of the vase, through `control`, to the
    // centre of the head at (0, 0).
    struct Stem {
        display::Point start;
        display::Point control;
    };
    static Stem stemOf(display::Point flower, const display::Rect& vase, double scaleFactor);

    BloomLayer();
    ~BloomLayer() override;

    // Plants on every press of the background; the background layer must be a BloomBackgroundLayer.
    void init() override;
    void reset() override;
    void dispose() override;

    // A flower of a reopened picture, its head already scaled and the flower placed: on top,
    // selectable, with its stem and the petal colours it was saved with (as savedColorsOf gave
    // them), or fresh ones when there are none or they do not fit its petals. Nothing is recorded.
    void addRecoveredShape(const std::shared_ptr<display::MovieClip>& flower,
                           const std::vector<std::uint32_t>& colors = {});
    // The head's scale is the flower's size.
    double savedScaleOf(const display::DisplayObject& shape) const override;
    // The colour of every petal, or of every part of every petal, in the order they are coloured.
    std::vector<std::uint32_t> savedColorsOf(const display::DisplayObject& shape) const override;

    signals::Signal<> planted;        // a flower was planted and starts growing under the finger
    signals::Signal<> growthStopped;  // it was let go (or the layer stopped it) and grows no more

private:
    void plant(display::PointerEvent& press);
    void grow();
    void release();
    void stopGrowing();
    void drawStem(display::MovieClip& flower) const;
    static void colorPetals(display::MovieClip& flower);
    // Calls `paint` with every part of the flower that takes a colour of its own, in the order
    // they are coloured, and the index in the palette that colouring gives it. False when the
    // flower has no petals to colour.
    static bool forEachPetal(
        const display::MovieClip& flower,
        const std::function<void(display::DisplayObject& part, std::size_t index)>& paint);

    std::unique_ptr<motion::Timer> growthTimer_;
    display::ListenerId pressListener_ = 0;
    std::shared_ptr<display::MovieClip> plantedFlower_;  // while the finger is held
    std::shared_ptr<display::DisplayObject> plantedHead_;
    double growthAmount_ = 0;
    double maxGrowth_ = 0;
    double minGrowth_ = 0;
};

}  // namespace smudge
