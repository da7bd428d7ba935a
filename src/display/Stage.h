#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/Sprite.h"
#include "signals/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>

class QImage;

namespace display {

class TextField;

enum class StageQuality { High, Low };

// The root of the display tree. It routes the one primary pointer and keys to the objects
// under them, advances playing clips once per frame and draws only when something changed.
class Stage final : public DisplayObjectContainer {
public:
    Stage(int width, int height);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    void resize(int width, int height);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb);
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    StageQuality quality() const { return quality_; }
    void setQuality(StageQuality quality);

    // The focused text field, if any (an input field takes focus when tapped).
    std::shared_ptr<TextField> focus() const { return focus_.lock(); }
    void setFocus(const std::shared_ptr<TextField>& field);

    // Input from the host, in stage pixels.
    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    void keyDown(Key key, const std::string& text = {});
    void typeText(const std::string& text);  // a finished piece of typed or composed text
    bool pointerIsDown() const { return pointerDown_; }
    Point pointerPosition() const { return pointer_; }

    // Everything the pointer does, wherever it is, before the objects under it hear of it.
    signals::Signal<Point> stagePointerDown;
    signals::Signal<Point> stagePointerMove;
    signals::Signal<Point> stagePointerUp;
    signals::Signal<> enterFrame;

    // The interactive object a tap at this point reaches (the stage itself when nothing else).
    DisplayObject* objectUnderPoint(Point p) const;

    // One frame: advances playing clips and sends enterFrame. Then render() if needsRender().
    void advanceFrame();
    bool needsRender() const;
    const QImage& render();
    using DisplayObjectContainer::render;  // drawing the stage into another renderer
    // Renders the whole stage now, whether it changed or not.
    const QImage& renderNow();
    std::uint64_t framesDrawn() const { return framesDrawn_; }

    // Dragging, as started by Sprite::startDrag.
    void beginDrag(Sprite& sprite, bool lockCenter, std::optional<Rect> bounds);
    void endDrag(const Sprite& sprite);

private:
    void dispatchPointer(const char* type, DisplayObject* target, Point p);
    void followDrag();

    int width_;
    int height_;
    std::uint32_t color_ = 0xFFFFFF;
    double frameRate_ = 40;
    StageQuality quality_ = StageQuality::High;
    std::weak_ptr<TextField> focus_;
    bool pointerDown_ = false;
    Point pointer_;
    std::weak_ptr<DisplayObject> downTarget_;
    std::weak_ptr<DisplayObject> overTarget_;
    struct Drag {
        std::weak_ptr<Sprite> sprite;
        Point grabOffset;
        std::optional<Rect> bounds;
    };
    std::optional<Drag> drag_;
    std::unique_ptr<QImage> frame_;
    std::uint64_t renderedVersion_ = 0;
    bool forceRender_ = true;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace display
