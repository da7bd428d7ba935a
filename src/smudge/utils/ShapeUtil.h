#pragma once

#include <cstdint>
#include <memory>

namespace display {
class Shape;
class Sprite;
}  // namespace display

namespace smudge {

// Filled rectangles without outline, drawn from (0, 0) unless placed.
class ShapeUtil final {
public:
    ShapeUtil() = delete;

    static std::shared_ptr<display::Shape> GetRectangle(double width, double height,
                                                        std::uint32_t color = 0x000000, double alpha = 1);
    // Adds to what the container's own graphics already hold.
    static void DrawRectangleInto(display::Sprite& container, double width, double height,
                                  std::uint32_t color = 0x000000, double x = 0, double y = 0);
    static std::shared_ptr<display::Sprite> GetRectangleSprite(double width, double height,
                                                               std::uint32_t color = 0x000000, double x = 0,
                                                               double y = 0);
};

}  // namespace smudge
