/*
 * Keeps an ordered list of children and the tree links that go with it. Adding links the child
 * first, then marks its place and announces it; removing announces and marks while the child is
 * still linked, because both need the parent chain. List order is drawing order, with later
 * children on top.
 */
#include "display/DisplayObjectContainer.h"

#include "display/Renderer.h"
#include "display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace display {

// Children held elsewhere outlive the container, so their raw parent pointer is cleared.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("The supplied index is out of bounds.");
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == &child) return i;
    return -1;
}

bool DisplayObjectContainer::contains(const DisplayObject& descendant) const {
    for (const DisplayObject* p = &descendant; p; p = p->parent())
        if (p == this) return true;
    return false;
}

DisplayObject& DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    int index = numChildren();
    // A child already here is taken out before it goes back in, so the end lies one lower: with
    // three children, moving the first to the end asks for index 2.
    if (child && child->parent() == this) --index;
    return addChildAt(std::move(child), index);
}

DisplayObject& DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("Parameter child must be non-null.");
    // contains() also answers true for the object itself, so both cases are caught; a cycle would
    // keep walks up the parents from ending.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(*this))
        throw std::invalid_argument(
            "An object cannot be added as a child of itself or of one of its descendants.");
    if (child->parent()) {
        auto self = child;  // keep it alive while it moves
        if (child->parent() == this) {
            child->markDirty();
            children_.erase(children_.begin() + getChildIndex(*child));
            // The index counts after the removal: in A, B, C, moving A to 1 gives B, A, C. A
            // reorder sends no events.
            index = std::clamp(index, 0, numChildren());
            children_.insert(children_.begin() + index, child);
            bumpVersions();
            return *child;
        }
        child->parent()->removeChild(*child);
    }
    // Checked after the removal above, so the range fits the list as Removed listeners left it.
    if (index < 0 || index > numChildren()) throw std::out_of_range("The supplied index is out of bounds.");
    insert(child, index);
    return *child;
}

void DisplayObjectContainer::insert(std::shared_ptr<DisplayObject> child, int index) {
    children_.insert(children_.begin() + index, child);
    // Linked before marking, since markDirty finds the stage through the parent. AddedToStage, if
    // due, thus arrives before Added.
    child->setParent(this);
    // Only the child's place is drawn again, not the whole of this container.
    child->markDirty();
    bumpVersions();
    Event added(EventType::Added, true);
    child->dispatchEvent(added);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject& child) {
    int index = getChildIndex(child);
    if (index < 0) throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    auto child = getChildAt(index);
    Event removed(EventType::Removed, true);
    child->dispatchEvent(removed);
    // A listener may have moved it already.
    int now = getChildIndex(*child);
    if (now < 0) return child;
    // The mark has to come before the unlinking, after which the old stage could no longer be
    // found.
    child->markDirty();
    children_.erase(children_.begin() + now);
    child->setParent(nullptr);
    bumpVersions();
    return child;
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

void DisplayObjectContainer::swapChildren(const DisplayObject& a, const DisplayObject& b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("The supplied DisplayObject must be a child of the caller.");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
        throw std::out_of_range("The supplied index is out of bounds.");
    // Both places are marked because a new order can change which child covers the other.
    children_[a]->markDirty();
    children_[b]->markDirty();
    std::swap(children_[a], children_[b]);
    bumpVersions();
}

// A child counts when either its width or its height is non-zero, so a flat line still widens the
// box. Hidden children count too; masks do not.
Rect DisplayObjectContainer::localBounds() const {
    Rect r = ownBounds();
    for (auto& c : children_) {
        if (c->isMask()) continue;
        Rect local = c->visibleLocalBounds();
        if (local.width == 0 && local.height == 0) continue;
        Rect b = c->transformMatrix().mapRect(local);
        if (b.width == 0 && b.height == 0) continue;
        r = r.united(b);
    }
    return r;
}

void DisplayObjectContainer::render(Renderer& renderer) const {
    renderOwn(renderer);
    for (auto& c : children_) renderer.renderChild(*c);
}

void DisplayObjectContainer::onStageChanged(Stage* stage) {
    DisplayObject::onStageChanged(stage);
    // This object hears first, then its children; the copy holds steady if a listener changes the
    // list.
    auto snapshot = children_;
    for (auto& c : snapshot) c->notifyStage(stage);
}

}  // namespace display
