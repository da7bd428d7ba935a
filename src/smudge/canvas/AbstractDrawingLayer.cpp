/*
 * Keeps a brush drawing above an optional background picture and turns presses on the canvas into
 * undoable strokes. With the brush on, a press reaches startBrush, which raises a history step
 * holding a copy of the drawing; draw then paints into the live bitmap, and stopBrush shows the
 * step the result. The canvas must be set before init, which sizes the drawing by it. The layer
 * disposes the bitmaps it replaces, so a running step is ended before its drawing is swapped.
 */
#include "smudge/canvas/AbstractDrawingLayer.h"

#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/IPictureRecorder.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/steps/DrawingStep.h"

#include <stdexcept>

namespace smudge {

void AbstractDrawingLayer::init() {
    if (initialized_) throw std::logic_error("This drawing layer has been already initialized");
    reset();
    backgroundBitmap_ = std::make_shared<display::Bitmap>();
    addChildAt(backgroundBitmap_, 0);
    // setBackgroundBitmapData would only store the picture here, as initialized_ is still false.
    // The move leaves initialBasePicture_ null, so dispose does not dispose the same bitmap
    // through both members.
    if (initialBasePicture_) showBackground(std::move(initialBasePicture_));
    initialized_ = true;
}

void AbstractDrawingLayer::reset() {
    // Comes first because the step is handed the live drawing, which resetDrawingBitmap then
    // disposes.
    endStep();
    releaseBackground();
    resetDrawingBitmap();
}

void AbstractDrawingLayer::dispose() {
    setEnabled(false);
    endStep();
    releaseBackground();
    if (currentDrawingBitmapData_) currentDrawingBitmapData_->dispose();
    if (initialBasePicture_) initialBasePicture_->dispose();
    removeChildren();
    currentDrawingBitmapData_.reset();
    initialBasePicture_.reset();
    backgroundBitmap_.reset();
    currentDrawingBitmap.reset();
    canvas_ = nullptr;
}

void AbstractDrawingLayer::setDrawingBlendMode(display::BlendMode mode) {
    drawingBlendMode_ = mode;
    if (currentDrawingBitmap) currentDrawingBitmap->setBlendMode(mode);
}

void AbstractDrawingLayer::setBrushColor(std::uint32_t color) {
    // Without its top byte the value cannot be negative, so brushActivated holds: 0xFFFF5865 is
    // stored as 0xFF5865.
    brushColor = static_cast<std::int32_t>(color & 0xFFFFFF);
    setEnabled(true);
}

void AbstractDrawingLayer::setEnabled(bool enabled) {
    if (!canvas_) return;
    // The old listeners go even when switching on; otherwise choosing a second colour would make
    // one press start two strokes.
    for (auto& id : brushListeners_) {
        if (id) canvas_->removeEventListener(id);
        id = 0;
    }
    if (!enabled) return;
    auto onPointer = [this](bool starts) {
        return [this, starts](display::Event& event) {
            auto* pointer = dynamic_cast<display::PointerEvent*>(&event);
            if (!pointer) return;
            if (starts) {
                startBrush(*pointer);
            } else {
                stopBrush(pointer);
            }
        };
    };
    brushListeners_ = {canvas_->addEventListener(display::EventType::PointerDown, onPointer(true)),
                       canvas_->addEventListener(display::EventType::PointerUp, onPointer(false)),
                       canvas_->addEventListener(display::EventType::PointerOut, onPointer(false))};
}

void AbstractDrawingLayer::setBackgroundBitmapData(std::shared_ptr<display::BitmapData> picture,
                                                   bool record) {
    if (!initialized_) {
        if (initialBasePicture_ && initialBasePicture_ != picture) initialBasePicture_->dispose();
        initialBasePicture_ = std::move(picture);
        return;
    }
    if (record) {
        reset();
        showBackground(std::move(picture));
        // The step gets null where startBrush passes a copy of the drawing.
        raise(HistoryEvent::TypeDrawingStep, std::make_shared<DrawingStep>(self(), nullptr, true));
    } else {
        showBackground(std::move(picture));
    }
}

void AbstractDrawingLayer::resetDrawingBitmap(std::shared_ptr<display::BitmapData> drawing) {
    if (currentDrawingBitmapData_ && currentDrawingBitmapData_ != drawing)
        currentDrawingBitmapData_->dispose();
    if (!drawing) {
        const display::Rect& bounds = canvas_->defaultBounds();
        drawing =
            std::make_shared<display::BitmapData>(int(bounds.width), int(bounds.height), true, 0x00000000);
    }
    currentDrawingBitmapData_ = std::move(drawing);
    if (!currentDrawingBitmap) currentDrawingBitmap = std::make_shared<display::Bitmap>();
    currentDrawingBitmap->setBitmapData(currentDrawingBitmapData_);
    currentDrawingBitmap->setBlendMode(drawingBlendMode_);
    addChild(currentDrawingBitmap);
}

void AbstractDrawingLayer::startBrush(display::PointerEvent&) {
    // A stroke whose end was lost ends here.
    endStep();
    auto step = std::make_shared<DrawingStep>(self(), currentDrawingBitmapData_->clone());
    // Only a weak reference stays here; the local one keeps the step alive until raise has handed
    // it to the listeners. It and stroking_ are set first, so those listeners already find
    // changing() true.
    strokeStep_ = step;
    stroking_ = true;
    raise(HistoryEvent::TypeDrawingStep, step);
    strokeStarted.dispatch();
}

void AbstractDrawingLayer::stopBrush(display::PointerEvent*) {
    endStep();
    strokeEnded.dispatch();
}

void AbstractDrawingLayer::endPress() {
    // Without a step under way strokeEnded stays silent. Overrides of stopBrush must accept null.
    if (!strokeStep_.expired()) stopBrush(nullptr);
}

void AbstractDrawingLayer::endStep() {
    stroking_ = false;
    // The member is cleared before the step is told, so a repeated call, such as reset after a
    // release, ends nothing twice. A step the history has dropped is passed over.
    auto step = strokeStep_.lock();
    strokeStep_.reset();
    if (step && currentDrawingBitmapData_) step->strokeEnded(*currentDrawingBitmapData_);
}

void AbstractDrawingLayer::draw(const display::DisplayObject& source, const display::Matrix* matrix,
                                std::optional<display::BlendMode> blendMode) {
    currentDrawingBitmapData_->draw(source, matrix, nullptr, blendMode.value_or(drawingBlendMode_));
}

std::shared_ptr<display::Shape> AbstractDrawingLayer::getBrushShape(std::int32_t color) const {
    auto shape = std::make_shared<display::Shape>();
    auto& g = shape->graphics();
    g.beginFill(static_cast<std::uint32_t>(color) & 0xFFFFFF, 1);
    // With brushScale 0.5 the box starts at (-9, -10) and measures 18 x 20, which keeps the origin
    // at its centre.
    g.drawEllipse(-18 * brushScale, -20 * brushScale, 36 * brushScale, 40 * brushScale);
    g.endFill();
    return shape;
}

void AbstractDrawingLayer::raise(const std::string& type, std::shared_ptr<IStep> step) {
    // The event lives only for this call, so a listener that needs the step later must keep the
    // step's shared pointer.
    HistoryEvent event(type, std::move(step));
    dispatchEvent(event);
}

std::shared_ptr<AbstractDrawingLayer> AbstractDrawingLayer::self() {
    return std::static_pointer_cast<AbstractDrawingLayer>(shared());
}

void AbstractDrawingLayer::showBackground(std::shared_ptr<display::BitmapData> picture) {
    if (backgroundBitmapData_ && backgroundBitmapData_ != picture) backgroundBitmapData_->dispose();
    backgroundBitmapData_ = std::move(picture);
    backgroundBitmap_->setBitmapData(backgroundBitmapData_);
}

void AbstractDrawingLayer::releaseBackground() {
    if (backgroundBitmapData_) backgroundBitmapData_->dispose();
    backgroundBitmapData_.reset();
    if (backgroundBitmap_) backgroundBitmap_->setBitmapData(nullptr);
}

void AbstractDrawingLayer::recordIn(IPictureRecorder& recorder) const { recorder.recordDrawing(*this); }

}  // namespace smudge
