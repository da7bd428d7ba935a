#pragma once

#include "display/DisplayObject.h"
#include "signals/Signal.h"

#include <memory>
#include <string>

class QTextDocument;

namespace display {

// A page of HTML laid out by Qt's rich-text engine in a box of a fixed size, on a white ground,
// scrolled by dragging it up and down. Links are not followed: it shows one page of our own.
// A zoom above 1 lays the page out for a box that much smaller and shows it that much larger, so
// that a big screen shows the page as a smaller one does.
class PageView final : public DisplayObject {
public:
    PageView(double width, double height, double zoom = 1);
    ~PageView() override;

    void setHtml(const std::string& html);
    // The text of the page without markup, as the tree dump shows it.
    std::string plainText() const;
    // How far the page can scroll, in the page's own units: its height beyond the box.
    double maxScrollY() const;
    // The height of the page's default text on the screen, in pixels.
    double textPixelSize() const;

    bool isInteractive() const override { return true; }
    Rect localBounds() const override { return {0, 0, width_, height_}; }
    void render(Renderer& renderer) const override;

protected:
    void onStageChanged(Stage* stage) override;

private:
    void beginDrag(double stageY);
    void endDrag();

    double width_, height_;
    double zoom_;
    std::unique_ptr<QTextDocument> document_;
    double scrollY_ = 0;
    Stage* dragStage_ = nullptr;  // the stage whose pointer moves scroll the page, during a drag
    signals::SubscriptionId moveSubscription_ = 0, upSubscription_ = 0;
    double dragStartY_ = 0, dragStartScroll_ = 0;
};

}  // namespace display
