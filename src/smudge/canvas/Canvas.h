#pragma once

#include "display/Geometry.h"
#include "display/Sprite.h"
#include "kestrel/IDisposable.h"
#include "display/PointerSignal.h"

#include <memory>
#include <vector>

namespace smudge {

class CanvasState;
class ICanvasLayer;

// The painting surface of a painter screen: its layers stacked in the order they were added,
// clipped to the drawing area and optionally magnified, and the picture's undo history. History
// events of every layer bubble up to it.
class Canvas final : public display::Sprite, public kestrel::IDisposable {
public:
    Canvas(double width, double height);
    ~Canvas() override;

    // Divides the drawing area by `factor` and magnifies the canvas by it at init, so that bitmap
    // layers stay near the design size on big screens. A factor below 1 changes nothing. Call it
    // before addLayer and init: layers size themselves from defaultBounds.
    Canvas& setScaling(double factor);
    Canvas& addLayer(std::shared_ptr<ICanvasLayer> layer);
    // Builds each layer and shows it above the ones before, then masks the drawing area.
    Canvas& init();
    // A new picture: every layer empties, then the history.
    void reset();
    // Every layer ends the press it holds, as a release would: the picture about to be asked about
    // or saved is the one the child sees.
    void endPress();
    void dispose() override;

    // Whether a layer is in the middle of a change (a stroke, a drag, a flower held).
    bool changing() const;
    // How many device pixels one layer unit covers once the canvas is built: setScaling's factor, or 1.
    double magnification() const;
    // The drawing area in layer units, from (0, 0).
    const display::Rect& defaultBounds() const { return defaultBounds_; }
    // Clicks on the background layer; null until one is added.
    display::PointerSignal* backgroundClicked() const { return backgroundClicked_.get(); }
    const std::shared_ptr<display::DisplayObject>& background() const { return background_; }
    const std::vector<std::shared_ptr<ICanvasLayer>>& layers() const { return layers_; }
    // Null once the canvas is disposed.
    CanvasState* state() const { return state_.get(); }

private:
    display::Rect defaultBounds_;
    double scaleFactor_;  // NaN until setScaling stores one
    std::vector<std::shared_ptr<ICanvasLayer>> layers_;
    std::shared_ptr<display::DisplayObject> background_;
    std::unique_ptr<display::PointerSignal> backgroundClicked_;
    std::unique_ptr<CanvasState> state_;
};

}  // namespace smudge
