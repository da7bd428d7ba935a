#pragma once

#include "display/ColorTransform.h"
#include "display/Event.h"
#include "display/Filters.h"
#include "display/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {

class DisplayObjectContainer;
class Stage;
class Renderer;

// A node of the display tree: a transform, a colour transform, filters, a blend mode, an optional
// mask, and events that travel through its ancestors.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The asset class this object was made from, when the asset library made it.
    const std::string& assetClass() const { return assetClass_; }
    void setAssetClass(std::string cls) { assetClass_ = std::move(cls); }
    // The id scripts select by (a toolbar item id, a tool id).
    const std::string& scriptId() const { return scriptId_; }
    void setScriptId(std::string id) { scriptId_ = std::move(id); }
    // The C++ class name without namespace, or the asset class when there is one.
    std::string className() const;

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // degrees, clockwise
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);

    // Width and height of the bounds in the parent's space; setting them changes the scale.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);
    const FilterList& filters() const { return filters_; }
    void setFilters(FilterList filters);
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode);
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool cache);
    // An opaque background colour behind the content (0xRRGGBB), as a vector editor can set it.
    const std::optional<std::uint32_t>& opaqueBackground() const { return opaqueBackground_; }
    void setOpaqueBackground(std::optional<std::uint32_t> rgb);

    // Taps on an object that is not mouse-enabled pass through to what lies beneath.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    // Interactive objects can be event targets; plain shapes and bitmaps give their parent.
    virtual bool isInteractive() const { return false; }

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    DisplayObject* root();
    std::shared_ptr<DisplayObject> shared() { return shared_from_this(); }

    // The local-to-parent transform, and local-to-stage (through every ancestor).
    Matrix transformMatrix() const;
    void setTransformMatrix(const Matrix& m);
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Bounds of the drawn content in the space of `space` (nullptr: this object's own space).
    Rect getBounds(const DisplayObject* space) const;
    // Bounds in this object's own space, without its own transform.
    virtual Rect localBounds() const = 0;
    // The local bounds cut to what the mask lets show (kept until something under it changes).
    Rect visibleLocalBounds() const;
    // How far, in device pixels, the filters of this object and of everything under it spread
    // its pixels beyond its bounds.
    double effectReach() const;
    // Where this object's pixels fall on its stage, effects included and rounded out to whole
    // pixels; empty when it is off a stage or hidden. The stage it is on, if any, goes to `stage`.
    Rect paintedStageBounds(Stage** stage = nullptr) const;

    // Whether the stage point lies on the drawn shape (shapeFlag) or within the bounds.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = true) const;
    // The drawn shape at a local point, without children (for shapes, bitmaps, text).
    virtual bool hitsOwnContent(Point local) const;

    ListenerId addEventListener(const std::string& type, EventListener listener, bool useCapture = false);
    void removeEventListener(ListenerId id);
    bool hasEventListener(const std::string& type) const;
    // Sends the event through capture, target and bubble phases; false when propagation stopped.
    bool dispatchEvent(Event& event);

    // Something that shows is about to change or has changed: the stage draws again where the
    // object was and where it will be, and caches of this object and its ancestors are rebuilt.
    // A change that moves the bounds calls it before it is made, so the old place is known.
    void invalidate();
    // Only these parts of the content (local space) changed: the stage draws only there again.
    void invalidateRects(const std::vector<Rect>& local);
    std::uint64_t version() const { return version_; }

    // Draws the object's own content in its local space; the renderer has applied its transform.
    virtual void render(Renderer& renderer) const;
    bool isMask() const { return isMask_; }

    // What the renderer keeps between frames for this object (its cached bitmap).
    struct RenderCache;
    RenderCache* renderCache() const { return renderCache_.get(); }
    void setRenderCache(std::unique_ptr<RenderCache> cache) const;

protected:
    // The transform is about to change: the stage draws again where the object was.
    void transformWillChange();
    // The transform changed: the ancestors draw again, but a cache of this object stays good.
    void transformChanged();
    virtual void onStageChanged(Stage* stage);
    // Lets go of what the renderer kept for drawing this object again; it rasterises afresh when
    // it is next drawn.
    virtual void releaseRasters() const;

private:
    friend class DisplayObjectContainer;
    friend class Stage;
    struct Listener;
    void setParent(DisplayObjectContainer* parent);
    void handle(Event& event, EventPhase phase);
    void notifyStage(Stage* stage);
    // Tells the stage this object is about to change, from where it is drawn now.
    void markDirty();
    void bumpVersions();
    double ownReach() const;
    // Where `local` (parts of this object) are drawn on its stage, effects included; an empty
    // rectangle for a part that shows nowhere.
    std::vector<Rect> landOnStage(const std::vector<Rect>& local, Stage** stage) const;

    std::string name_;
    std::string assetClass_;
    std::string scriptId_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    ColorTransform colorTransform_;
    FilterList filters_;
    BlendMode blendMode_ = BlendMode::Normal;
    std::shared_ptr<DisplayObject> mask_;
    bool cacheAsBitmap_ = false;
    std::optional<std::uint32_t> opaqueBackground_;
    bool mouseEnabled_ = true;
    bool isMask_ = false;
    DisplayObjectContainer* parent_ = nullptr;  // the parent owns this object
    std::vector<std::shared_ptr<Listener>> listeners_;
    std::uint64_t version_ = 1;
    DisplayObject* maskOwner_ = nullptr;  // the object this one masks, while it is a mask
    std::uint64_t dirtyStamp_ = 0;        // the stage render this object was marked dirty for
    mutable std::uint64_t boundsVersion_ = 0;
    mutable Rect bounds_;
    mutable std::uint64_t reachVersion_ = 0;
    mutable double reach_ = 0;
    mutable std::unique_ptr<RenderCache> renderCache_;
};

}  // namespace display
