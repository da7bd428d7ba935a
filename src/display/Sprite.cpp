/*
 * Links a sprite's own drawing to redraws and hands dragging to the stage; a sprite that stands on
 * no stage ignores both drag calls.
 */
#include "display/Sprite.h"

#include "display/GraphicsPainter.h"
#include "display/Stage.h"

#include <stdexcept>

namespace display {

Sprite::Sprite() {
    graphics_.setOwnerChanged([this] { invalidate(); });
}

void Sprite::renderOwn(Renderer& renderer) const { paintGraphics(renderer, graphics_); }

void Sprite::startDrag(bool lockCenter, std::optional<Rect> bounds) {
    if (Stage* s = stage()) s->beginDrag(*this, lockCenter, bounds);
}

void Sprite::stopDrag() {
    if (Stage* s = stage()) s->endDrag(*this);
}

}  // namespace display
