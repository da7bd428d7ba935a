/*
 * Lays out HTML with a QTextDocument and draws the part that shows through a fixed box. Layout and
 * scrolling are in page units, and zoom_ turns these into the box's units when drawing. A press
 * starts a drag that listens to the stage's pointer signals, so it goes on outside the box;
 * release, leaving the stage or destruction ends it.
 */
#include "display/PageView.h"

#include "display/Renderer.h"
#include "display/Stage.h"
#include "display/TextField.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QTextDocument>

namespace display {
namespace {

constexpr double Margin = 24;  // pixels between the box's edges and the text
constexpr double BaseFontSize = 20;

}  // namespace

// A zoom of 0 or less counts as 1. At width 800 and zoom 2 the text is laid out 400 wide, and
// margin and font are drawn at twice their size.
PageView::PageView(double width, double height, double zoom)
    : width_(width),
      height_(height),
      zoom_(zoom > 0 ? zoom : 1),
      document_(std::make_unique<QTextDocument>()) {
    QFont font(QString::fromStdString(defaultFontFamily()));
    font.setPixelSize(int(BaseFontSize));
    document_->setDefaultFont(font);
    document_->setDocumentMargin(Margin);
    document_->setTextWidth(width_ / zoom_);
    addEventListener(EventType::PointerDown, [this](Event& event) {
        if (auto* pointer = dynamic_cast<PointerEvent*>(&event)) beginDrag(pointer->stageY());
    });
}

// The stage's signals hold callbacks that capture this object, so they must be removed before it
// goes.
PageView::~PageView() { endDrag(); }

void PageView::setHtml(const std::string& html) {
    document_->setHtml(QString::fromStdString(html));
    scrollY_ = 0;
    invalidate();
}

std::string PageView::plainText() const { return document_->toPlainText().toStdString(); }

// Zero when the page fits. A page 1000 high in a box of 600 at zoom 2 shows 300 at a time and
// scrolls by 700.
double PageView::maxScrollY() const { return std::max(0.0, document_->size().height() - height_ / zoom_); }

double PageView::textPixelSize() const { return BaseFontSize * zoom_; }

void PageView::render(Renderer& renderer) const {
    QPainter& p = renderer.painter();
    p.save();
    // Clip and background use the box's own size, so they come before the scale. The scroll offset
    // is in page units, so it comes after.
    p.setClipRect(QRectF(0, 0, width_, height_), Qt::IntersectClip);
    p.fillRect(QRectF(0, 0, width_, height_), renderer.color(0xFFFFFF, 1));
    p.scale(zoom_, zoom_);
    p.translate(0, -scrollY_);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, scrollY_, width_ / zoom_, height_ / zoom_);
    document_->documentLayout()->draw(&p, context);
    p.restore();
}

void PageView::beginDrag(double stageY) {
    // Ends any earlier drag first; otherwise its subscription ids would be overwritten and could
    // no longer be removed.
    endDrag();
    dragStage_ = stage();
    if (!dragStage_) return;
    dragStartY_ = stageY;
    dragStartScroll_ = scrollY_;
    moveSubscription_ = dragStage_->stagePointerMove.subscribe([this](Point p) {
        // Measured from where the drag began, not from the last move. From scroll 100 at zoom 2,
        // dragging down by 50 gives 75.
        const double scroll = std::clamp(dragStartScroll_ - (p.y - dragStartY_) / zoom_, 0.0, maxScrollY());
        if (scroll == scrollY_) return;
        scrollY_ = scroll;
        invalidate();
    });
    // This handler unsubscribes itself while the signal is being dispatched, so the signal has to
    // allow that.
    upSubscription_ = dragStage_->stagePointerUp.subscribe([this](Point) { endDrag(); });
}

void PageView::endDrag() {
    // With no drag under way this returns at once, so it may be called at any time.
    if (!dragStage_) return;
    dragStage_->stagePointerMove.unsubscribe(moveSubscription_);
    dragStage_->stagePointerUp.unsubscribe(upSubscription_);
    dragStage_ = nullptr;
}

void PageView::onStageChanged(Stage* stage) {
    DisplayObject::onStageChanged(stage);
    // Ends the drag while dragStage_ still points to the stage being left, whose signals hold the
    // subscriptions.
    if (stage != dragStage_) endDrag();
}

}  // namespace display
