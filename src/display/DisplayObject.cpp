/*
 * Places a node in the display tree, tells its stage which pixels to draw again and carries events
 * along its ancestors. A setter such as setX compares, marks the area drawn so far and then stores
 * the new value; the mark comes first because it is measured from the old state. A change raises
 * version numbers up the parent chain, and cached bounds and filter reach are worked out again
 * once the number differs.
 */
#include "display/DisplayObject.h"

#include "display/DisplayObjectContainer.h"
#include "display/RenderCache.h"
#include "display/Stage.h"

#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <numbers>
#include <typeinfo>

namespace display {

// Held by shared pointer so that a dispatch already running can keep a listener that was just
// removed and see from `active` that it must skip it.
struct DisplayObject::Listener {
    ListenerId id;
    std::string type;
    EventListener callback;
    bool useCapture;
    bool active = true;
};

namespace {
ListenerId nextListenerId = 0;
}

DisplayObject::DisplayObject() = default;
// The mask is shared and may outlive this object, so its raw pointer back here is cleared.
DisplayObject::~DisplayObject() {
    if (mask_) mask_->maskOwner_ = nullptr;
}

void DisplayObject::setRenderCache(std::unique_ptr<RenderCache> cache) const {
    renderCache_ = std::move(cache);
}

// The demangler allocates its result with malloc, hence the free, which accepts null. Cutting
// after the last `::` turns `display::Stage` into `Stage`.
std::string DisplayObject::className() const {
    if (!assetClass_.empty()) return assetClass_;
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void DisplayObject::setX(double v) {
    if (x_ == v) return;
    transformWillChange();
    x_ = v;
    transformChanged();
}
void DisplayObject::setY(double v) {
    if (y_ == v) return;
    transformWillChange();
    y_ = v;
    transformChanged();
}
void DisplayObject::setPosition(double x, double y) {
    if (x_ == x && y_ == y) return;
    transformWillChange();
    x_ = x;
    y_ = y;
    transformChanged();
}
void DisplayObject::setScaleX(double v) {
    if (scaleX_ == v) return;
    transformWillChange();
    scaleX_ = v;
    transformChanged();
}
void DisplayObject::setScaleY(double v) {
    if (scaleY_ == v) return;
    transformWillChange();
    scaleY_ = v;
    transformChanged();
}
void DisplayObject::setScale(double v) {
    if (scaleX_ == v && scaleY_ == v) return;
    transformWillChange();
    scaleX_ = scaleY_ = v;
    transformChanged();
}
// Brings the angle above -180 and up to 180 before comparing, so equal directions count as no
// change: 270 becomes -90, and both 540 and -180 become 180.
void DisplayObject::setRotation(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    if (rotation_ == degrees) return;
    transformWillChange();
    rotation_ = degrees;
    transformChanged();
}
// Alpha and visibility take the same path as placement, so under a parent the object's own
// version, and a cache of its content, stay good.
void DisplayObject::setAlpha(double v) {
    v = std::clamp(v, 0.0, 1.0);
    if (alpha_ == v) return;
    transformWillChange();
    alpha_ = v;
    transformChanged();
}
void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    transformWillChange();
    visible_ = v;
    transformChanged();
}

double DisplayObject::width() const { return getBounds(parent_).width; }
double DisplayObject::height() const { return getBounds(parent_).height; }

// Scales by the ratio of wanted to current width: an unrotated object 50 wide at scale 2, set to
// 100, gets scale 4. A width of 0 offers no ratio.
void DisplayObject::setWidth(double w) {
    double current = width();
    if (current == 0) return;
    setScaleX(scaleX_ * w / current);
}

void DisplayObject::setHeight(double h) {
    double current = height();
    if (current == 0) return;
    setScaleY(scaleY_ * h / current);
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (colorTransform_ == ct) return;
    invalidate();
    colorTransform_ = ct;
}
void DisplayObject::setFilters(FilterList filters) {
    if (filters_ == filters) return;
    invalidate();
    filters_ = std::move(filters);
}
void DisplayObject::setBlendMode(BlendMode mode) {
    if (blendMode_ == mode) return;
    invalidate();
    blendMode_ = mode;
}
// The old mask is let go before the new one is linked, so setting the same mask again still ends
// with its flag and owner in place.
void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    invalidate();
    // A mask is not drawn: where it stood among its parent's children shows again, or not.
    if (mask_) {
        mask_->invalidate();
        mask_->isMask_ = false;
        mask_->maskOwner_ = nullptr;
    }
    mask_ = std::move(mask);
    if (mask_) {
        mask_->invalidate();
        mask_->isMask_ = true;
        mask_->maskOwner_ = this;
    }
}
void DisplayObject::setCacheAsBitmap(bool cache) {
    if (cacheAsBitmap_ == cache) return;
    invalidate();
    cacheAsBitmap_ = cache;
    if (!cache) renderCache_.reset();
}
void DisplayObject::setOpaqueBackground(std::optional<std::uint32_t> rgb) {
    if (opaqueBackground_ == rgb) return;
    invalidate();
    opaqueBackground_ = rgb;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

DisplayObject* DisplayObject::root() {
    DisplayObject* top = this;
    while (top->parent_ && !dynamic_cast<Stage*>(top->parent_)) top = top->parent_;
    return top;
}

Matrix DisplayObject::transformMatrix() const {
    double r = rotation_ * std::numbers::pi / 180;
    double cs = std::cos(r), sn = std::sin(r);
    if (rotation_ == 0) {
        cs = 1;
        sn = 0;
    }
    return {cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

void DisplayObject::setTransformMatrix(const Matrix& m) {
    double scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    double scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    // Lengths carry no sign, so a mirrored matrix, whose determinant is negative, puts the flip on
    // scaleY. A scaleX of -1 (a = -1, d = 1) comes back as scaleY -1 with rotation 180, which
    // draws the same.
    if (m.a * m.d - m.b * m.c < 0) scaleY = -scaleY;
    const double rotation = std::atan2(m.b, m.a) * 180 / std::numbers::pi;
    // A timeline sets the same placement on every frame: only a new one is a change.
    if (x_ == m.tx && y_ == m.ty && scaleX_ == scaleX && scaleY_ == scaleY && rotation_ == rotation) return;
    transformWillChange();
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    rotation_ = rotation;
    transformChanged();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = transformMatrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->transformMatrix());
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().map(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().map(p); }

// The version starts at 1 and the cached one at 0, so the first call measures. The mask cut stays
// out of the cache, and a mask without a parent cuts nothing.
Rect DisplayObject::visibleLocalBounds() const {
    // Every change beneath an object moves its version on, so bounds of the same version hold.
    if (boundsVersion_ != version_) {
        bounds_ = localBounds();
        boundsVersion_ = version_;
    }
    // Where a mask stands relative to this object can change without this object knowing.
    if (mask_ && mask_->parent()) return bounds_.intersected(mask_->getBounds(this));
    return bounds_;
}

double DisplayObject::ownReach() const {
    double reach = 0;
    for (auto& f : filters_) reach += filterMargin(f);
    return reach;
}

// The widest reach among the children counts, and this object's filters spread the result further:
// children reaching 4 and 10 under an own reach of 3 give 13.
double DisplayObject::effectReach() const {
    if (reachVersion_ != version_) {
        double below = 0;
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(this))
            for (auto& child : c->children()) below = std::max(below, child->effectReach());
        reach_ = ownReach() + below;
        reachVersion_ = version_;
    }
    return reach_;
}

Rect DisplayObject::paintedStageBounds(Stage** stageOut) const {
    return landOnStage({visibleLocalBounds()}, stageOut).front();
}

// The result matches `local` in size and order, which lets paintedStageBounds() take front()
// without a check. `stageOut` is filled before the early return, so a null there means detached,
// not merely hidden.
std::vector<Rect> DisplayObject::landOnStage(const std::vector<Rect>& local, Stage** stageOut) const {
    std::vector<Rect> out(local.size());
    bool shown = visible_ && !isMask_;
    Matrix toStage = transformMatrix();
    const DisplayObject* top = this;
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        shown = shown && p->visible_ && !p->isMask_;
        toStage = toStage.then(p->transformMatrix());
        top = p;
    }
    Stage* stage = dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
    if (stageOut) *stageOut = stage;
    if (!stage || !shown) return out;
    // Each ancestor's mask cuts what lies beneath it, and its filters spread what is left: worked
    // out once for all the parts.
    struct Cut {
        std::optional<Rect> mask;
        double spread;
    };
    std::vector<Cut> cuts;
    // Runs from the nearest ancestor outwards. An ancestor's mask cuts before its own filters
    // spread, so a part just inside the mask can still reach beyond it by that spread.
    for (const DisplayObject* p = parent_; p; p = p->parent_) {
        Cut cut{std::nullopt, p->ownReach()};
        if (p->mask_ && p->mask_->parent()) cut.mask = outwardToPixels(p->mask_->getBounds(nullptr), 1);
        if (cut.mask || cut.spread > 0) cuts.push_back(cut);
    }
    const double reach = effectReach() + 1;
    for (std::size_t i = 0; i < local.size(); ++i) {
        if (local[i].isEmpty()) continue;
        Rect r = outwardToPixels(toStage.mapRect(local[i]), reach);
        for (const Cut& cut : cuts) {
            if (r.isEmpty()) break;
            if (cut.mask) r = r.intersected(*cut.mask);
            if (cut.spread > 0) r = outwardToPixels(r, cut.spread);
        }
        out[i] = r;
    }
    return out;
}

// With a null space the result stays in the coordinates above the topmost ancestor, that
// ancestor's own transform included, so width() of an object without a parent still counts its
// scale. Another space is reached through the inverse of its matrix.
Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect local = visibleLocalBounds();
    if (space == this) return local;
    Matrix toSpace = concatenatedMatrix();
    if (space) toSpace = toSpace.then(space->concatenatedMatrix().inverted());
    if (local.width == 0 && local.height == 0) {
        Point origin = toSpace.map({0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    return toSpace.mapRect(local);
}

bool DisplayObject::hitsOwnContent(Point local) const {
    Rect b = localBounds();
    return b.contains(local.x, local.y);
}

// With shapeFlag on, the point stays in stage coordinates down the tree and each object turns it
// into its own space. Hidden children and masks are skipped, but whether this object itself is
// visible is left to the caller.
bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) {
        Rect b = concatenatedMatrix().mapRect(localBounds());
        return b.contains(stageX, stageY);
    }
    Point local = globalToLocal({stageX, stageY});
    if (mask_ && !mask_->hitTestPoint(stageX, stageY, true)) return false;
    if (hitsOwnContent(local)) return true;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(this)) {
        for (auto& child : c->children()) {
            if (child->visible() && !child->isMask() && child->hitTestPoint(stageX, stageY, true))
                return true;
        }
    }
    return false;
}

ListenerId DisplayObject::addEventListener(const std::string& type, EventListener listener, bool useCapture) {
    auto id = ++nextListenerId;
    listeners_.push_back(std::make_shared<Listener>(Listener{id, type, std::move(listener), useCapture}));
    return id;
}

void DisplayObject::removeEventListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->active = false;
            listeners_.erase(it);
            return;
        }
    }
}

bool DisplayObject::hasEventListener(const std::string& type) const {
    for (auto& l : listeners_)
        if (l->type == type) return true;
    return false;
}

void DisplayObject::handle(Event& event, EventPhase phase) {
    event.currentTarget_ = this;
    // Callbacks may change the list: a listener added now waits for a later pass, one removed now
    // is skipped by its flag.
    auto snapshot = listeners_;
    // A callback may drop the last reference to this object. The lock is null, without an error,
    // when no shared pointer owns it.
    auto keepAlive = weak_from_this().lock();
    for (auto& l : snapshot) {
        if (!l->active || l->type != event.type()) continue;
        if (phase == EventPhase::Capturing && !l->useCapture) continue;
        if (phase == EventPhase::Bubbling && l->useCapture) continue;
        if (phase == EventPhase::AtTarget && l->useCapture) continue;
        l->callback(event);
        if (event.immediateStopped_) return;
    }
}

bool DisplayObject::dispatchEvent(Event& event) {
    event.target_ = this;
    event.propagationStopped_ = false;
    event.immediateStopped_ = false;
    // The path is fixed when the event starts, so listeners that move objects do not reroute it.
    std::vector<std::shared_ptr<DisplayObject>> path;
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        // Owning pointers keep the path alive while listeners run. An ancestor that no shared
        // pointer owns is left out.
        auto owner = p->weak_from_this().lock();
        if (owner) path.push_back(owner);
    }
    // The path is stored nearest first, so capture reads it backwards and bubbling forwards.
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped_; ++it)
        (*it)->handle(event, EventPhase::Capturing);
    if (!event.propagationStopped_) handle(event, EventPhase::AtTarget);
    if (event.bubbles()) {
        for (auto& p : path) {
            if (event.propagationStopped_) break;
            p->handle(event, EventPhase::Bubbling);
        }
    }
    event.currentTarget_ = nullptr;
    return !event.propagationStopped_;
}

// Marks before bumping: marking may measure bounds and reach and store them under the current
// version. Bumped first, old values would be stored under the new version, and setFilters, which
// changes its field after this call, would leave the old reach in use.
void DisplayObject::invalidate() {
    markDirty();
    bumpVersions();
}

void DisplayObject::bumpVersions() {
    for (DisplayObject* p = this; p; p = p->parent_) ++p->version_;
}

// Meant for content that has already changed, so the version moves first and the bounds below are
// measured anew.
void DisplayObject::invalidateRects(const std::vector<Rect>& local) {
    bumpVersions();
    for (DisplayObject* p = this; p; p = p->parent_) {
        // A change in a mask, or in something beneath one, redraws the masked object whole instead
        // of these parts.
        if (p->isMask_) {
            if (p->maskOwner_) p->maskOwner_->invalidate();
            return;
        }
    }
    const Rect visible = visibleLocalBounds();
    std::vector<Rect> inside;
    inside.reserve(local.size());
    for (const Rect& r : local) inside.push_back(r.intersected(visible));
    Stage* stage = nullptr;
    const std::vector<Rect> drawn = landOnStage(inside, &stage);
    if (!stage) return;
    for (const Rect& r : drawn)
        if (!r.isEmpty()) stage->addDirtyRect(r);
}

// Mask owners are told before the early return, so they hear of a change even when the mask itself
// is off a stage or already marked.
void DisplayObject::markDirty() {
    // What a mask lets show is part of the object it masks.
    for (DisplayObject* p = this; p; p = p->parent_)
        if (p->isMask_ && p->maskOwner_) p->maskOwner_->markDirty();
    // Bounds cost a walk of the content: only the first change of a frame on a stage needs them.
    Stage* on = stage();
    if (!on || dirtyStamp_ == on->stamp_) return;
    on->noteDirty(*this, paintedStageBounds());
}

void DisplayObject::transformWillChange() { markDirty(); }

// Without a parent there is no ancestor to record the change, so the object's own version moves
// instead.
void DisplayObject::transformChanged() {
    for (DisplayObject* p = parent_; p; p = p->parent_) ++p->version_;
    if (!parent_) ++version_;
}

void DisplayObject::render(Renderer&) const {}

// Compares stages, not parents, so joining or leaving a detached parent sends no event. `parent_`
// is already set when listeners run, so RemovedFromStage no longer passes the old ancestors.
void DisplayObject::setParent(DisplayObjectContainer* parent) {
    Stage* before = stage();
    parent_ = parent;
    Stage* after = stage();
    if (before != after) notifyStage(after);
}

void DisplayObject::notifyStage(Stage* stage) {
    // Nothing draws an object off the stage: its kept rasters would only hold memory.
    if (!stage) releaseRasters();
    onStageChanged(stage);
}

void DisplayObject::releaseRasters() const {
    if (renderCache_) renderCache_->raster.clear();
}

void DisplayObject::onStageChanged(Stage* stage) {
    Event e(stage ? EventType::AddedToStage : EventType::RemovedFromStage);
    dispatchEvent(e);
}

}  // namespace display
