/*
 * Turns pointer, key and text input into events on the display tree, and keeps a picture of that
 * tree up to date piece by piece. Pointer calls look for a target through objectUnderPoint, which
 * tries the topmost children first, and then dispatch to it. Changes come in through noteDirty and
 * addDirtyRect and gather in dirty_ and pending_ until render turns them into rectangles and draw
 * repaints those. Focus, press, hover and drag targets are held weakly, so each use locks them
 * again, and dragged or focused objects must still be on this stage.
 */
#include "display/Stage.h"

#include "display/MovieClip.h"
#include "display/RasterBudget.h"
#include "display/RedrawCheck.h"
#include "display/Renderer.h"
#include "display/TextField.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace display {
namespace {

// Whether anything drawn by `object` (or its children) lies under the stage point.
bool hitsShape(const DisplayObject& object, const Matrix& toStage, Point p) {
    if (!object.visible() || object.isMask()) return false;
    // The mask is asked about the stage point itself, not a local one, so this test needs no
    // matrix and can come before the mapping below.
    if (object.mask() && !object.mask()->hitTestPoint(p.x, p.y, true)) return false;
    Point local = toStage.inverted().map(p);
    if (object.hitsOwnContent(local)) return true;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        // Children are drawn from first to last, so walking backwards meets the topmost one first.
        for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) {
            if (hitsShape(**it, (*it)->transformMatrix().then(toStage), p)) return true;
        }
    }
    return false;
}

// The interactive object that takes a press at the stage point, or null when it passes through.
DisplayObject* findTarget(const DisplayObject& object, const Matrix& toStage, Point p) {
    // An invisible object, or one serving as a mask, takes its whole subtree out of the search.
    if (!object.visible() || object.isMask()) return nullptr;
    if (object.mask() && !object.mask()->hitTestPoint(p.x, p.y, true)) return nullptr;
    auto* self = const_cast<DisplayObject*>(&object);
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
    if (!container) {
        if (!object.isInteractive() || !object.mouseEnabled()) return nullptr;
        return object.hitsOwnContent(toStage.inverted().map(p)) ? self : nullptr;
    }
    // With mouseChildren off the subtree answers as one: a hit on a nested child returns this
    // container, never the child.
    if (!container->mouseChildren())
        return object.mouseEnabled() && hitsShape(object, toStage, p) ? self : nullptr;
    for (auto it = container->children().rbegin(); it != container->children().rend(); ++it) {
        const DisplayObject& child = **it;
        Matrix childToStage = child.transformMatrix().then(toStage);
        if (child.isInteractive()) {
            // A null answer does not end the search: the press falls through to the siblings
            // beneath.
            if (auto* t = findTarget(child, childToStage, p)) return t;
        } else if (object.mouseEnabled() && hitsShape(child, childToStage, p)) {
            // Plain shapes and bitmaps hand their taps to the container they stand in.
            return self;
        }
    }
    // The container's own drawing lies beneath its children, so it is tried only after they have
    // all let the point through.
    if (object.mouseEnabled() && object.hitsOwnContent(toStage.inverted().map(p))) return self;
    return nullptr;
}

// One counter serves all stages, so a stamp left on an object by one stage cannot match another's
// after the object moves there. The first stamp handed out is 1.
std::uint64_t nextStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

// Whole pixels around `r`, held to a range that whole numbers can take (no stage is that large).
QRect toPixels(const Rect& r) {
    // Written as a negated "greater than zero" so that a NaN width or height is also turned away;
    // both comparisons are false for NaN.
    if (!(r.width > 0 && r.height > 0) || !std::isfinite(r.x) || !std::isfinite(r.y)) return {};
    constexpr double Far = 1 << 24;
    const Rect whole = outwardToPixels(r, 0);
    // Both edges are clamped before subtracting: the widest result is 2 * 16777216 = 33554432,
    // which still fits an int.
    const double l = std::clamp(whole.left(), -Far, Far), t = std::clamp(whole.top(), -Far, Far);
    const double rr = std::clamp(whole.right(), -Far, Far), b = std::clamp(whole.bottom(), -Far, Far);
    return QRect(int(l), int(t), int(rr - l), int(b - t));
}

}  // namespace

Stage::Stage(int width, int height) : width_(width), height_(height), stamp_(nextStamp()) {
    RasterBudget::shared().setLimit(RasterBudget::forScreen(width, height));
}
Stage::~Stage() = default;

// The kept frame is left alone here; render() sees that its size no longer matches and allocates a
// new one.
void Stage::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    RasterBudget::shared().setLimit(RasterBudget::forScreen(width, height));
    forceRender_ = true;
}

void Stage::setColor(std::uint32_t rgb) {
    // Only the low 24 bits count, so 0xFF112233 and 0x112233 are the same colour and cause no
    // redraw.
    if (color_ == (rgb & 0xFFFFFF)) return;
    color_ = rgb & 0xFFFFFF;
    forceRender_ = true;
}

void Stage::setFrameRate(double fps) { frameRate_ = std::max(0.0, fps); }

void Stage::setQuality(StageQuality quality) {
    if (quality_ == quality) return;
    quality_ = quality;
    forceRender_ = true;
}

void Stage::setFocus(const std::shared_ptr<TextField>& field) {
    auto old = focus_.lock();
    if (old == field) return;
    // Set before the events go out, so a FocusOut listener asking for the focus already sees the
    // new field. The locked `old` keeps the previous field alive until its event is done.
    focus_ = field;
    if (old) {
        old->invalidate();
        Event out(EventType::FocusOut, true);
        old->dispatchEvent(out);
    }
    if (field) {
        field->invalidate();
        Event in(EventType::FocusIn, true);
        field->dispatchEvent(in);
    }
}

DisplayObject* Stage::objectUnderPoint(Point p) const {
    Matrix identity;
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        const DisplayObject& child = **it;
        if (auto* t = findTarget(child, child.transformMatrix().then(identity), p)) return t;
    }
    // Never null: a point that no child takes belongs to the stage.
    return const_cast<Stage*>(this);
}

void Stage::dispatchPointer(const char* type, DisplayObject* target, Point p) {
    PointerEvent e(type, p);
    target->dispatchEvent(e);
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    pointerDown_ = true;
    stagePointerDown.dispatch(p);
    DisplayObject* target = objectUnderPoint(p);
    // Holds the target alive through the focus events and the dispatch below, whose listeners may
    // remove it from the tree.
    auto targetRef = target->weak_from_this().lock();
    downTarget_ = targetRef;
    overTarget_ = targetRef;
    // An input field takes focus when tapped; a tap anywhere else takes it away.
    auto field = std::dynamic_pointer_cast<TextField>(targetRef);
    if (field && field->type() == TextFieldType::Input)
        setFocus(field);
    else
        setFocus(nullptr);
    dispatchPointer(EventType::PointerDown, target, p);
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    stagePointerMove.dispatch(p);
    // The dragged sprite moves before the search, so the target is found with the sprite in its
    // new place.
    followDrag();
    DisplayObject* target = objectUnderPoint(p);
    auto previous = overTarget_.lock();
    // The old target hears PointerOut before the new one hears PointerOver. If the old one has
    // been destroyed, only PointerOver is sent.
    if (previous && previous.get() != target) dispatchPointer(EventType::PointerOut, previous.get(), p);
    auto targetRef = target->weak_from_this().lock();
    if (previous.get() != target) {
        overTarget_ = targetRef;
        dispatchPointer(EventType::PointerOver, target, p);
    }
    dispatchPointer(EventType::PointerMove, target, p);
}

void Stage::pointerUp(Point p) {
    pointer_ = p;
    pointerDown_ = false;
    followDrag();
    stagePointerUp.dispatch(p);
    DisplayObject* target = objectUnderPoint(p);
    auto keep = target->weak_from_this().lock();
    dispatchPointer(EventType::PointerUp, target, p);
    auto down = downTarget_.lock();
    downTarget_.reset();
    // A click needs press and release on the same object, and that object still on this stage
    // after the PointerUp listeners ran. Pressing on one button and releasing on another clicks
    // neither.
    if (down && down.get() == target && down->stage() == this) dispatchPointer(EventType::Click, target, p);
}

void Stage::keyDown(Key key, const std::string& text) {
    auto field = focus();
    if (field && field->stage() == this) {
        if (key == Key::Backspace) field->backspace();
        if (key == Key::Enter && field->multiline()) field->typeText("\n");
    }
    KeyEvent e(key, text);
    // Checked a second time because the edit above can run Change listeners, which may take the
    // field off the stage; the key then goes to the stage instead.
    if (field && field->stage() == this)
        field->dispatchEvent(e);
    else
        dispatchEvent(e);
}

void Stage::typeText(const std::string& text) {
    auto field = focus();
    if (field && field->stage() == this) field->typeText(text);
}

void Stage::beginDrag(Sprite& sprite, bool lockCenter, std::optional<Rect> bounds) {
    Drag d;
    d.sprite = std::static_pointer_cast<Sprite>(sprite.shared_from_this());
    d.bounds = bounds;
    if (!lockCenter) {
        Point inParent = sprite.parent() ? sprite.parent()->globalToLocal(pointer_) : pointer_;
        // With the sprite at x = 100 and the pointer at 130 the offset is -30, so a pointer at 150
        // later puts the sprite at 120. Both are in the parent's space, so a scaled parent does
        // not distort the drag.
        d.grabOffset = {sprite.x() - inParent.x, sprite.y() - inParent.y};
    }
    drag_ = d;
    followDrag();
}

void Stage::endDrag(const Sprite& sprite) {
    // Another sprite's stopDrag must not end the drag in progress.
    if (drag_ && drag_->sprite.lock().get() == &sprite) drag_.reset();
}

void Stage::followDrag() {
    if (!drag_) return;
    auto sprite = drag_->sprite.lock();
    if (!sprite || sprite->stage() != this) {
        drag_.reset();
        return;
    }
    Point inParent = sprite->parent() ? sprite->parent()->globalToLocal(pointer_) : pointer_;
    double x = inParent.x + drag_->grabOffset.x;
    double y = inParent.y + drag_->grabOffset.y;
    if (drag_->bounds) {
        const Rect& b = *drag_->bounds;
        // std::clamp requires its upper limit not to be below the lower. For bounds with a left of
        // 50 and a right of 30 the max gives 50 and 50, pinning the sprite to x = 50.
        x = std::clamp(x, b.left(), std::max(b.left(), b.right()));
        y = std::clamp(y, b.top(), std::max(b.top(), b.bottom()));
    }
    sprite->setPosition(x, y);
}

void Stage::advanceFrame() {
    MovieClip::advancePlayingClips(*this);
    enterFrame.dispatch();
}

bool Stage::needsRender() const {
    return forceRender_ || checkRedraw_ || !pending_.empty() || !dirty_.empty();
}

bool Stage::hasFrameWork() const {
    return enterFrame.subscriberCount() > 0 || MovieClip::anyPlayingOn(*this);
}

void Stage::noteDirty(DisplayObject& object, const Rect& drawn) {
    // Only the first change since the last render matters: the pixels to erase are where the
    // object was last drawn, and places it passes through in between were never painted.
    if (object.dirtyStamp_ == stamp_) return;
    object.dirtyStamp_ = stamp_;
    // Read before anything is added, so that woke fires only on the step from rest to work and not
    // for each change.
    const bool resting = !needsRender();
    dirty_.add(toPixels(drawn));
    pending_.push_back(object.weak_from_this());
    if (resting) woke.dispatch();
}

void Stage::addDirtyRect(const Rect& rect) {
    const bool resting = !needsRender();
    dirty_.add(toPixels(rect));
    if (resting && !dirty_.empty()) woke.dispatch();
}

void Stage::collectPending() {
    for (auto& weak : pending_) {
        // The list does not own its objects. One destroyed meanwhile needs nothing more, as its
        // old place was marked when it was noted.
        auto object = weak.lock();
        if (!object) continue;
        Stage* on = nullptr;
        const Rect now = object->paintedStageBounds(&on);
        // The object may have moved to another stage since; its new place is then not marked here.
        if (on == this) dirty_.add(toPixels(now));
    }
    pending_.clear();
}

const QImage& Stage::render() {
    if (!needsRender() && frame_) return *frame_;
    const QRect whole(0, 0, width_, height_);
    if (!frame_ || frame_->size() != whole.size()) {
        frame_ = std::make_unique<QImage>(width_, height_, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so the whole of it has to be painted.
        forceRender_ = true;
    }
    // Runs for a forced render too, since it also empties pending_; otherwise needsRender() would
    // stay true afterwards.
    collectPending();
    if (forceRender_) {
        dirty_.clear();
        dirty_.add(whole);
    }
    dirty_.clipTo(whole);
    redrawn_ = dirty_.rects();
    dirty_.clear();
    // Changes made from here on belong to the next render.
    stamp_ = nextStamp();
    forceRender_ = false;
    // Can be empty although something changed, for instance when it all lies outside the stage; no
    // frame is counted then.
    if (!redrawn_.empty()) {
        draw(*frame_, redrawn_);
        ++framesDrawn_;
    }
    if (checkRedraw_ && !redrawFailure_) checkAgainstFullRedraw();
    if (textCheck_ && !textFailure_ && !redrawn_.empty()) checkTexts(*this);
    RasterBudget::shared().drawn();
    return *frame_;
}

const QImage& Stage::keptFrame() const {
    static const QImage none;
    return frame_ ? *frame_ : none;
}

const QImage& Stage::renderNow() {
    forceRender_ = true;
    return render();
}

void Stage::draw(QImage& target, const std::vector<QRect>& rects) {
    QPainter p(&target);
    for (const QRect& r : rects) {
        p.setClipRect(r);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // The kept frame still holds the old picture here. Source mode overwrites it with the
        // opaque ground, and SourceOver then lets the children blend onto that. The clip keeps the
        // neighbouring pixels untouched.
        p.fillRect(r, QColor::fromRgb(color_));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Renderer renderer(p, quality_ == StageQuality::High, r);
        for (auto& c : children()) renderer.renderChild(*c);
    }
}

void Stage::checkAgainstFullRedraw() {
    if (!wholeFrame_ || wholeFrame_->size() != frame_->size())
        wholeFrame_ = std::make_unique<QImage>(frame_->size(), frame_->format());
    // Uses the same draw() as the kept frame, so a difference comes from which rectangles were
    // redrawn, not from another way of drawing.
    draw(*wholeFrame_, {QRect(0, 0, width_, height_)});
    redrawFailure_ = RedrawCheck::compare(*frame_, *wholeFrame_, *this);
}

void Stage::checkTexts(const DisplayObject& object) {
    // textFailure_ is tested at each step, so the walk stops calling the check once one field has
    // failed.
    if (!object.visible() || object.alpha() <= 0 || textFailure_) return;
    if (auto* field = dynamic_cast<const TextField*>(&object)) {
        if (!field->text().empty()) textFailure_ = textCheck_(*field);
        return;
    }
    if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
        for (auto& child : container->children()) checkTexts(*child);
}

void Stage::setTextCheck(TextCheck check) {
    textCheck_ = std::move(check);
    // A new check starts afresh: while an old failure stood, render() would not run it.
    textFailure_.reset();
}

void Stage::setCheckRedraw(bool check) {
    checkRedraw_ = check;
    redrawFailure_.reset();
}

}  // namespace display
