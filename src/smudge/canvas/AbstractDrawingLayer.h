#pragma once

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/Event.h"
#include "display/Filters.h"
#include "display/Geometry.h"
#include "display/Shape.h"
#include "display/Sprite.h"
#include "signals/Signal.h"
#include "smudge/canvas/ICanvasLayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace smudge {

class DrawingStep;
class IStep;

// The canvas layer for brush painting: an optional background picture beneath a transparent
// drawing of the canvas's size, into which strokes are rendered. Every stroke first records the
// drawing as it was, so that it can be stepped back. The brush itself is the subclass's; it is
// off until a colour is chosen.
class AbstractDrawingLayer : public display::Sprite, public ICanvasLayer {
public:
    void setParentCanvas(Canvas& canvas) override { canvas_ = &canvas; }
    bool hasOwnContainer() const override { return true; }
    std::shared_ptr<display::DisplayObject> container() override { return shared(); }
    // Once only: a second call throws "This drawing layer has been already initialized".
    void init() override;
    void recordIn(IPictureRecorder& recorder) const override;
    // While a stroke runs.
    bool changing() const override { return stroking_; }
    // No background picture, a fresh transparent drawing; the brush stays as it was.
    void reset() override;
    void dispose() override;
    // The stroke under the finger ends as its release would end it.
    void endPress() override;

    // From init until dispose.
    bool hasBitmap() const { return backgroundBitmap_ || currentDrawingBitmap; }
    bool brushActivated() const { return brushColor > -1; }
    // How the drawing is shown over the background picture and, by default, how strokes are
    // rendered into it. Set before init; normal otherwise.
    void setDrawingBlendMode(display::BlendMode mode);
    // Stores the colour and switches the brush on.
    void setBrushColor(std::uint32_t color);
    // On, a press on the canvas starts a stroke, and a release on it or the pointer leaving it
    // ends the stroke.
    void setEnabled(bool enabled);
    bool enabled() const { return brushListeners_[0] != 0; }
    // Before init the picture is only kept for init to show. After it, with `record` the layer
    // is reset to the picture alone as one undoable step; without, only the picture changes.
    void setBackgroundBitmapData(std::shared_ptr<display::BitmapData> picture, bool record = true);
    // The drawing becomes `drawing` (a fresh transparent one when null), shown on top.
    void resetDrawingBitmap(std::shared_ptr<display::BitmapData> drawing = nullptr);

    // Null until a background picture is set.
    const std::shared_ptr<display::BitmapData>& backgroundBitmapData() const { return backgroundBitmapData_; }
    // Always there after init: the size of the canvas's defaultBounds in whole pixels.
    const std::shared_ptr<display::BitmapData>& currentDrawingBitmapData() const {
        return currentDrawingBitmapData_;
    }

    signals::Signal<> strokeStarted;  // a press has begun a stroke
    signals::Signal<> strokeEnded;    // its release, or the pointer leaving the canvas

protected:
    AbstractDrawingLayer() = default;

    // Records the drawing as it was before the stroke. Subclasses call it first.
    virtual void startBrush(display::PointerEvent& press);
    // The pointer event that ended the stroke, if any. Ends the stroke's step: whatever is drawn
    // after this call is no part of it.
    virtual void stopBrush(display::PointerEvent* release);
    // Renders `source` into the drawing through `matrix`, with `blendMode` or else the drawing's.
    void draw(const display::DisplayObject& source, const display::Matrix* matrix = nullptr,
              std::optional<display::BlendMode> blendMode = std::nullopt);
    // A filled upright ellipse of 36 x 40 times brushScale, centred on the shape's origin.
    std::shared_ptr<display::Shape> getBrushShape(std::int32_t color = 0xFFFFFF) const;
    // Raises a history event of `type` carrying `step` from this layer.
    void raise(const std::string& type, std::shared_ptr<IStep> step);
    std::shared_ptr<AbstractDrawingLayer> self();

    Canvas* canvas() const { return canvas_; }

    std::int32_t brushColor = -1;                           // 0xRRGGBB; -1 until a colour is chosen
    double brushScale = 1;                                  // of the standard brush tip
    std::shared_ptr<display::Bitmap> currentDrawingBitmap;  // always the topmost child

private:
    // The step of the stroke under way learns what the stroke changed.
    void endStep();
    void showBackground(std::shared_ptr<display::BitmapData> picture);
    void releaseBackground();

    Canvas* canvas_ = nullptr;  // the canvas owns this layer
    std::shared_ptr<display::BitmapData> backgroundBitmapData_;
    std::shared_ptr<display::BitmapData> currentDrawingBitmapData_;
    std::shared_ptr<display::BitmapData> initialBasePicture_;  // handed over before init
    std::shared_ptr<display::Bitmap> backgroundBitmap_;        // always the lowest child
    display::BlendMode drawingBlendMode_ = display::BlendMode::Normal;
    bool initialized_ = false;
    bool stroking_ = false;
    std::weak_ptr<DrawingStep> strokeStep_;  // the history owns it
    // Press, release and out on the canvas while the brush is on; 0 while it is off.
    std::array<display::ListenerId, 3> brushListeners_{};
};

}  // namespace smudge
