#pragma once

#include "kestrel/IDisposable.h"

#include <memory>

namespace display {
class DisplayObject;
}

namespace smudge {

class Canvas;
class IPictureRecorder;

// One layer of a canvas: the canvas tells it where it belongs, builds it once and empties it on
// every new picture.
class ICanvasLayer : public kestrel::IDisposable {
public:
    // Called when the layer is added, before init.
    virtual void setParentCanvas(Canvas& canvas) = 0;
    // Whether the canvas must show container() among its children.
    virtual bool hasOwnContainer() const = 0;
    virtual std::shared_ptr<display::DisplayObject> container() = 0;
    // Back to the empty, freshly initialised look.
    virtual void reset() = 0;
    // Builds the content; the parent canvas and its defaultBounds are known by now.
    virtual void init() = 0;
    // A press still held on the layer ends here as if the finger were lifted, so that what it made is
    // a change of the picture. Nothing when no press is held.
    virtual void endPress() {}
    // Hands the recorder what this layer keeps of the picture; a layer that keeps nothing of it
    // (the Bloom background is drawn anew) hands nothing.
    virtual void recordIn(IPictureRecorder&) const {}
    // A change under way that is not finished yet: a stroke, a part being dragged, a flower held.
    virtual bool changing() const { return false; }
};

}  // namespace smudge
