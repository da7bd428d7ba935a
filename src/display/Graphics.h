#pragma once

#include "display/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace display {

enum class CapsStyle { Round, None, Square };
enum class JointStyle { Round, Miter, Bevel };

// The vector drawing of a shape or sprite: a list of commands, as in a drawing program. Paths
// between beginFill and endFill are filled; strokes follow the current line style.
class Graphics {
public:
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1.0);
    void endFill();
    // A thickness of 0 draws a hairline; call lineStyle() with no thickness to stop stroking.
    void lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1.0,
                   CapsStyle caps = CapsStyle::Round, JointStyle joints = JointStyle::Round,
                   double miterLimit = 3);
    void lineStyle();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double w, double h);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);

    bool empty() const;
    Rect bounds() const;  // strokes included
    bool hitTest(Point local) const;

    // What the renderer draws: filled and stroked paths, built once per change.
    struct Compiled;
    const Compiled& compiled() const;
    std::uint64_t version() const { return version_; }

    // Called before every change, so the owner can ask the stage to draw again where the drawing
    // was and where it will be.
    void setOwnerChanged(std::function<void()> changed) { ownerChanged_ = std::move(changed); }

private:
    struct Command;
    class Compiler;
    void push(Command c);
    std::vector<Command> commands_;
    mutable std::unique_ptr<Compiled> compiled_;
    std::uint64_t version_ = 0;
    std::function<void()> ownerChanged_;
};

}  // namespace display
