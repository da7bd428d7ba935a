#pragma once

#include "display/DisplayObject.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <QTransform>

namespace display {

// A parsed SVG file, shared by every drawing made from it.
class SvgDocument {
public:
    // Parses the file; throws std::runtime_error naming it when it cannot be read.
    static std::shared_ptr<SvgDocument> load(const std::string& path);
    ~SvgDocument();

    const std::string& path() const { return path_; }
    bool hasElement(const std::string& id) const;
    // The rectangle an element (the whole document when id is empty) is drawn into, in document
    // units: Qt's bounds of it, or the view box.
    Rect elementBounds(const std::string& id) const;
    // Every pixel the element paints, in document units: its bounds grown where a join or a cap
    // of a stroke reaches past them. The whole document is clipped to its view box.
    Rect paintedBounds(const std::string& id) const;
    // Whether the element paints at a point in document units, read from a mask of it drawn the
    // first time it is asked (a finger dragging a part over others asks at every move).
    bool paints(const std::string& id, Point document) const;

    struct Impl;
    Impl& impl() const { return *impl_; }

    // What an element looks like on a device: drawings of the same element with the same look
    // share its raster.
    struct Look {
        std::string elementId;
        double originX, originY;       // the drawing's origin in document units
        double m11, m12, m21, m22;     // the device transform, translation removed
        std::array<double, 8> colors;  // multipliers and offsets, alpha excepted
        bool antialiased;
        auto operator<=>(const Look&) const = default;
    };
    // The raster kept for the look while any drawing holds it; an empty one to fill otherwise.
    std::shared_ptr<DisplayObject::RenderCache> rasterFor(const Look& look);

private:
    SvgDocument(std::string path, std::unique_ptr<Impl> impl);
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

// Vector art from an SVG file (one element of it, or the whole document), drawn sharp at every
// scale. Document units are local units, shifted so that `origin` of the document is at (0, 0).
// Taps hit only where it is painted.
class VectorDrawing : public DisplayObject {
public:
    VectorDrawing(std::shared_ptr<SvgDocument> document, std::string elementId = {}, Point origin = {});
    ~VectorDrawing() override;

    const std::shared_ptr<SvgDocument>& document() const { return document_; }
    const std::string& elementId() const { return elementId_; }
    Point origin() const { return origin_; }

    Rect localBounds() const override { return bounds_; }
    bool hitsOwnContent(Point local) const override;
    void render(Renderer& renderer) const override;

protected:
    void releaseRasters() const override;

private:
    std::shared_ptr<SvgDocument> document_;
    std::string elementId_;
    Point origin_;
    Rect placed_;  // where the element's own bounds go, local
    Rect bounds_;  // all it paints, local
    // The raster of its latest look, shared with the drawings that look the same, apart from
    // cacheAsBitmap's.
    mutable std::shared_ptr<RenderCache> cache_;
    mutable std::optional<SvgDocument::Look> look_;
    mutable std::optional<QTransform> lastLinear_;  // the device transform of the draw before
};

}  // namespace display
