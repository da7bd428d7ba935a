#pragma once

#include "display/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

namespace display {

// A display object with children, drawn in order (the last child on top).
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    bool isInteractive() const override { return true; }
    // With children not mouse-enabled, the container itself is the target of every tap on them.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool enabled) { mouseChildren_ = enabled; }

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    template <typename T>
    std::shared_ptr<T> getChildByNameAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    int getChildIndex(const DisplayObject& child) const;   // -1 when not a child
    bool contains(const DisplayObject& descendant) const;  // itself included

    // Adding a child that has another parent moves it here.
    DisplayObject& addChild(std::shared_ptr<DisplayObject> child);
    DisplayObject& addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    void swapChildren(const DisplayObject& a, const DisplayObject& b);
    void swapChildrenAt(int a, int b);

    Rect localBounds() const override;
    void render(Renderer& renderer) const override;

protected:
    // Content of the container itself, drawn beneath the children (a sprite's graphics).
    virtual Rect ownBounds() const { return {}; }
    virtual void renderOwn(Renderer&) const {}
    void onStageChanged(Stage* stage) override;

private:
    void insert(std::shared_ptr<DisplayObject> child, int index);
    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

}  // namespace display
