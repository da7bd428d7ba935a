#pragma once

#include "smudge/views/artists/ArtistScreen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace display {
class BitmapData;
}

namespace smudge {

class AbstractShapeLayer;
class Canvas;
class ShapeCanvasSnapshot;
class ShapeSpec;
class Snapshot;

// A painter screen whose picture is made of shapes (the Collage and Bloom modes): a delete
// button on the toolbar while shapes are selected, which deletes them all in one step, and the
// shapes of a saved picture brought back.
class ShapeArtistScreen : public ArtistScreen {
public:
    void dispose() override;

protected:
    ShapeArtistScreen(std::string screenName, std::optional<std::string> snapshotId);

    void onNavigationToolbarAction(const std::string& itemId) override;

    // Call once from create, with the layer that holds the shapes.
    void watchSelection(std::shared_ptr<AbstractShapeLayer> layer);
    // Hands `place` a fresh clip for each shape of the picture, bottom-most first, with the
    // shape's place and scale on this canvas; the shapes the app no longer has are left out.
    // Null when the picture is not one of shapes.
    using ShapePlacer = std::function<void(const ShapeSpec&, const std::shared_ptr<display::MovieClip>&)>;
    const ShapeCanvasSnapshot* reopenShapes(const Snapshot& picture, const ShapePlacer& place);

    // How a picture saved on a canvas of another size maps onto this canvas: a point (x, y) of it
    // goes to (x * scale + dx, y * scale + dy). The saved canvas fits whole inside this one,
    // centred, so that nothing of the picture is cut off on a screen of another shape.
    struct Mapping {
        double scale = 1;
        double dx = 0;
        double dy = 0;
    };
    // Called by reopenShapes before the shapes are placed, with the mapping they are placed by
    // (the identity for a picture saved on a canvas of this size): a screen whose background
    // belongs to the picture places it the same way.
    virtual void placeSavedBackground(const ShapeCanvasSnapshot&, const Mapping&) {}
    // Hands `place` a fresh clip for each shape of `saved` the app still has, bottom-most first,
    // with its place and scale mapped.
    static void placeShapes(const ShapeCanvasSnapshot& saved, const Mapping& mapping,
                            const ShapePlacer& place);

    // A saved picture of shapes drawn again at print size: `build` gives a canvas of the size the
    // picture was saved on its painter's layers and puts the picture on them; the canvas is then
    // drawn with its long side `longSide` pixels, on white. Null for a record of another kind.
    using CanvasBuilder = std::function<void(Canvas&, const ShapeCanvasSnapshot&)>;
    static std::shared_ptr<display::BitmapData> drawAtPrintSize(const Snapshot& record, int longSide,
                                                                const CanvasBuilder& build);

private:
    void onSelectionChanged(bool selected);
    static Mapping mappingFrom(const display::Rect& saved, const display::Rect& area);

    std::shared_ptr<AbstractShapeLayer> shapeLayer_;
};

}  // namespace smudge
