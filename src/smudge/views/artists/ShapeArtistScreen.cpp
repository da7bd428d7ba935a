/*
 * Keeps a delete button on the toolbar in step with the selection of the shape layer, and puts the
 * shapes of a saved picture back on a canvas. watchSelection supplies the layer, and until it has
 * run a delete action does nothing to the shapes. Reopening checks the kind of record, works out
 * how its canvas maps onto this one, then places the background and after it the shapes. Drawing
 * for print is separate: it builds a temporary canvas of its own and touches no state of the
 * screen.
 */
#include "smudge/views/artists/ShapeArtistScreen.h"

#include "assets/Library.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/Kestrel.h"
#include "kestrel/utils/Log.h"
#include "display/BitmapData.h"
#include "display/FitArea.h"
#include "smudge/canvas/AbstractShapeLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/ICanvasLayer.h"
#include "smudge/canvas/PainterLayout.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/services/PrintRenderers.h"

#include <cmath>

namespace smudge {
namespace {

constexpr const char* DeleteAction = "delete";
constexpr const char* DeleteSound = "delete";

}  // namespace

ShapeArtistScreen::ShapeArtistScreen(std::string screenName, std::optional<std::string> snapshotId)
    : ArtistScreen(std::move(screenName), std::move(snapshotId)) {}

// The layer must not be null, as it is subscribed to at once.
void ShapeArtistScreen::watchSelection(std::shared_ptr<AbstractShapeLayer> layer) {
    shapeLayer_ = std::move(layer);
    shapeLayer_->selectionChanged.subscribe([this](bool selected) { onSelectionChanged(selected); });
    // The second argument is the constant that onNavigationToolbarAction gives to playSound, so
    // the two must stay the same.
    kestrel::SoundManager::Instance().addLibrarySound("DeleteSound", DeleteSound);
}

void ShapeArtistScreen::onSelectionChanged(bool selected) {
    auto bar = navigationToolbar();
    if (!bar) return;
    // Asking the toolbar first lets the same selection state be reported repeatedly: there is at
    // most one button, and none is removed twice.
    if (selected && !bar->hasItem(DeleteAction)) {
        bar->addToRight(GetService<assets::Library>()->create("DeleteButton"), DeleteAction);
    } else if (!selected && bar->hasItem(DeleteAction)) {
        bar->removeItem(DeleteAction);
    }
}

void ShapeArtistScreen::onNavigationToolbarAction(const std::string& itemId) {
    if (itemId == DeleteAction && shapeLayer_) {
        shapeLayer_->removeSelectedShapes();
        kestrel::SoundManager::Instance().playSound(DeleteSound);
    }
    // The base class gets every action, the delete included.
    ArtistScreen::onNavigationToolbarAction(itemId);
}

const ShapeCanvasSnapshot* ShapeArtistScreen::reopenShapes(const Snapshot& picture,
                                                           const ShapePlacer& place) {
    // The result is the same object as `picture`, seen as its real type, so it must not be used
    // after `picture` is gone.
    const auto* saved = dynamic_cast<const ShapeCanvasSnapshot*>(&picture);
    if (!saved) return nullptr;
    // Left at scale 1 and no offset unless the sizes differ below.
    Mapping mapping;
    const display::Rect& area = canvas->defaultBounds();
    // A record from before canvas sizes were kept, or one saved on a canvas of this size, opens as
    // it was saved.
    if (saved->canvasWidth > 0 && saved->canvasHeight > 0 &&
        (saved->canvasWidth != area.width || saved->canvasHeight != area.height)) {
        // Both rectangles start at 0, 0, so only the sizes count and an offset in defaultBounds
        // does not reach the shapes.
        mapping =
            mappingFrom({0, 0, saved->canvasWidth, saved->canvasHeight}, {0, 0, area.width, area.height});
        kestrel::Log::line("Picture " + saved->id + " placed from a canvas of " +
                           std::to_string(int(saved->canvasWidth)) + " x " +
                           std::to_string(int(saved->canvasHeight)));
    }
    placeSavedBackground(*saved, mapping);
    placeShapes(*saved, mapping, place);
    return saved;
}

void ShapeArtistScreen::placeShapes(const ShapeCanvasSnapshot& saved, const Mapping& mapping,
                                    const ShapePlacer& place) {
    auto library = kestrel::Kestrel::locator()->GetService<assets::Library>();
    for (const auto& spec : saved.shapes) {
        // An empty entry is skipped like an unknown shape, and logged with an empty name.
        if (!spec || !library->has(spec->qualifiedName)) {
            // A shape the app no longer has is left out; the rest of the picture still opens.
            kestrel::Log::line("Shape not found: " + (spec ? spec->qualifiedName : std::string()));
            continue;
        }
        // The mapping is applied to a copy, so the record keeps the places it was saved with.
        ShapeSpec placed = *spec;
        // With scale 1.5 and dx 200, a shape saved at x 100 with scale 2 lands at x 350 with scale
        // 3.
        placed.scale = spec->scale * mapping.scale;
        placed.x = spec->x * mapping.scale + mapping.dx;
        placed.y = spec->y * mapping.scale + mapping.dy;
        place(placed, library->createClip(spec->qualifiedName));
    }
}

std::shared_ptr<display::BitmapData> ShapeArtistScreen::drawAtPrintSize(const Snapshot& record, int longSide,
                                                                        const CanvasBuilder& build) {
    const auto* saved = dynamic_cast<const ShapeCanvasSnapshot*>(&record);
    if (!saved) return nullptr;
    double width = saved->canvasWidth, height = saved->canvasHeight;
    // A record from before canvas sizes were kept opens as saved on this screen's canvas; so does
    // one whose size is damaged.
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))) {
        const auto layout = PainterLayout::measure();
        width = layout.canvasWidth;
        height = layout.canvasHeight;
    }
    auto canvas = std::make_shared<Canvas>(width, height);
    build(*canvas, *saved);
    const auto size = PrintRenderers::sizeFor(width, height, longSide);
    auto picture = std::make_shared<display::BitmapData>(size.width, size.height, false, 0xFFFFFFFF);
    // One scale for both axes keeps the picture's proportions.
    const auto matrix = display::Matrix::scaling(size.scale, size.scale);
    picture->draw(*canvas, &matrix, nullptr, display::BlendMode::Normal, nullptr, true);
    // Only the layers: disposing the canvas would also empty the history cache of the canvas the
    // child may be painting on.
    for (const auto& layer : canvas->layers()) layer->dispose();
    canvas->removeChildren();
    return picture;
}

ShapeArtistScreen::Mapping ShapeArtistScreen::mappingFrom(const display::Rect& saved,
                                                          const display::Rect& area) {
    // A saved 800 x 600 on a canvas of 1600 x 900 gets the smaller of 2 and 1.5. It is then 1200
    // wide, which leaves dx = (1600 - 1200) / 2 = 200 and dy = 0.
    const auto inside =
        display::FitArea::place(saved, area, display::ScaleMode::ProportionalInside,
                                display::HorizontalAlign::Center, display::VerticalAlign::Middle);
    // The fit is proportional, so scaleX holds for both axes.
    return {inside.scaleX, inside.x, inside.y};
}

// Once the layer is let go, a late delete action finds none and only reaches the base class.
void ShapeArtistScreen::dispose() {
    ArtistScreen::dispose();
    // The canvas has disposed the layer.
    shapeLayer_.reset();
}

}  // namespace smudge
