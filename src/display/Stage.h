#pragma once

#include "display/DirtyRegion.h"
#include "display/DisplayObjectContainer.h"
#include "display/Sprite.h"
#include "signals/Signal.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace display {

class TextField;

enum class StageQuality { High, Low };

// The root of the display tree. It routes the one primary pointer and keys to the objects
// under them, advances playing clips once per frame and draws only what changed: it keeps its
// frame, and every change marks where the object was and where it is now, so a render draws only
// those rectangles again.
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
    // Whether a frame has more to do than drawing: a clip on this stage plays, or enterFrame is
    // listened to.
    bool hasFrameWork() const;
    // The stage had nothing to draw and something changed on it, or a clip on it started to play:
    // a host that lets frames rest runs them again.
    signals::Signal<> woke;
    // Draws again what changed since the last render, over the frame it keeps.
    const QImage& render();
    using DisplayObjectContainer::render;  // drawing the stage into another renderer
    // Renders the whole stage now, whether it changed or not.
    const QImage& renderNow();
    // The frame as the last render left it (an empty image before the first).
    const QImage& keptFrame() const;
    // Frames that drew at least one pixel.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The rectangles the last render drew (none when nothing had changed); the window shows
    // these again.
    const std::vector<QRect>& redrawnRects() const { return redrawn_; }
    // Marks part of the stage (stage pixels) to be drawn again.
    void addDirtyRect(const Rect& rect);

    // With the check on, every frame is rendered, then rendered whole into a second picture and
    // compared; the first pixel that differs is a failure, naming what is drawn there (an object
    // that changed without marking itself dirty). The first failure stays.
    void setCheckRedraw(bool check);
    const std::optional<std::string>& redrawFailure() const { return redrawFailure_; }
    // With a text check, every frame that draws hands it each visible text field that holds text
    // (one whose ancestors are all visible and not transparent); its first failure stays.
    using TextCheck = std::function<std::optional<std::string>(const TextField&)>;
    void setTextCheck(TextCheck check);
    const std::optional<std::string>& textFailure() const { return textFailure_; }
    // The first failure of either check, or nothing.
    const std::optional<std::string>& checkFailure() const {
        return redrawFailure_ ? redrawFailure_ : textFailure_;
    }

    // Dragging, as started by Sprite::startDrag.
    void beginDrag(Sprite& sprite, bool lockCenter, std::optional<Rect> bounds);
    void endDrag(const Sprite& sprite);

private:
    friend class DisplayObject;
    // `object` is about to change; `drawn` is where its pixels are now.
    void noteDirty(DisplayObject& object, const Rect& drawn);
    void collectPending();
    void draw(QImage& target, const std::vector<QRect>& rects);
    void checkAgainstFullRedraw();
    void checkTexts(const DisplayObject& object);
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
    // The check's whole frame, kept between frames: a fresh buffer of a big screen every frame costs
    // more than drawing it.
    std::unique_ptr<QImage> wholeFrame_;
    bool forceRender_ = true;
    std::uint64_t framesDrawn_ = 0;
    DirtyRegion dirty_;
    // Objects changed since the last render: where they are at the next one is dirty too.
    std::vector<std::weak_ptr<DisplayObject>> pending_;
    std::uint64_t stamp_;  // this render's mark, unique among all stages
    std::vector<QRect> redrawn_;
    bool checkRedraw_ = false;
    std::optional<std::string> redrawFailure_;
    TextCheck textCheck_;
    std::optional<std::string> textFailure_;
};

}  // namespace display
