/*
 * Draws plain filled rectangles, either into a new shape or sprite or into a container that
 * already exists. The public functions all reach the one helper below, so fill and geometry are
 * decided in a single place.
 */
#include "smudge/utils/ShapeUtil.h"

#include "display/Graphics.h"
#include "display/Shape.h"
#include "display/Sprite.h"

namespace smudge {
namespace {

void drawRectangle(display::Graphics& graphics, double width, double height, std::uint32_t color, double x,
                   double y) {
    graphics.beginFill(color);
    graphics.drawRect(x, y, width, height);
    graphics.endFill();
}

}  // namespace

// The alpha is set on the shape as a whole, not on the fill, so it can be changed later without
// redrawing.
std::shared_ptr<display::Shape> ShapeUtil::GetRectangle(double width, double height, std::uint32_t color,
                                                        double alpha) {
    auto shape = std::make_shared<display::Shape>();
    drawRectangle(shape->graphics(), width, height, color, 0, 0);
    shape->setAlpha(alpha);
    return shape;
}

void ShapeUtil::DrawRectangleInto(display::Sprite& container, double width, double height,
                                  std::uint32_t color, double x, double y) {
    drawRectangle(container.graphics(), width, height, color, x, y);
}

// x and y shift the drawing within the sprite's graphics; the sprite's own position is left alone.
std::shared_ptr<display::Sprite> ShapeUtil::GetRectangleSprite(double width, double height,
                                                               std::uint32_t color, double x, double y) {
    auto sprite = std::make_shared<display::Sprite>();
    DrawRectangleInto(*sprite, width, height, color, x, y);
    return sprite;
}

}  // namespace smudge
