#include "smudge/views/artists/ShapeArtistScreen.h"

#include "assets/Library.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/utils/Log.h"
#include "smudge/canvas/AbstractShapeLayer.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/services/IStorage.h"

namespace smudge {
namespace {

constexpr const char* DeleteAction = "delete";
constexpr const char* DeleteSound = "delete";

}  // namespace

ShapeArtistScreen::ShapeArtistScreen(std::optional<std::string> snapshotId)
    : ArtistScreen(std::move(snapshotId)) {}

void ShapeArtistScreen::watchSelection(std::shared_ptr<AbstractShapeLayer> layer) {
    shapeLayer_ = std::move(layer);
    shapeLayer_->selectionChanged.subscribe([this](bool selected) { onSelectionChanged(selected); });
    kestrel::SoundManager::Instance().addLibrarySound("DeleteSound", DeleteSound);
}

void ShapeArtistScreen::onSelectionChanged(bool selected) {
    auto bar = navigationToolbar();
    if (!bar) return;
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
    ArtistScreen::onNavigationToolbarAction(itemId);
}

std::shared_ptr<ShapeCanvasSnapshot> ShapeArtistScreen::reopenShapes(const std::string& id,
                                                                     const ShapePlacer& place) {
    auto saved = GetService<IStorage>()->getObject(id).record<ShapeCanvasSnapshot>();
    // The gallery offers only pictures it has; one that cannot be read opens as a new picture.
    if (!saved) {
        kestrel::Log::line("Snapshot not found: " + id);
        return nullptr;
    }
    auto library = GetService<assets::Library>();
    for (const auto& spec : saved->shapes) {
        if (!spec || !library->has(spec->qualifiedName)) {
            // A shape the app no longer has is left out; the rest of the picture still opens.
            kestrel::Log::line("Shape not found: " + (spec ? spec->qualifiedName : std::string()));
            continue;
        }
        place(*spec, library->createClip(spec->qualifiedName));
    }
    return saved;
}

void ShapeArtistScreen::dispose() {
    ArtistScreen::dispose();
    // The canvas has disposed the layer.
    shapeLayer_.reset();
}

}  // namespace smudge
