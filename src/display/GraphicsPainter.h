#pragma once

#include "display/Graphics.h"
#include "display/Renderer.h"

namespace display {

// Draws a vector drawing through the renderer's colour transform.
void paintGraphics(Renderer& renderer, const Graphics& graphics);

}  // namespace display
