#include "smudge/views/artists/SplatterScreen.h"

#include "assets/Library.h"
#include "kestrel/Device.h"
#include "kestrel/utils/Log.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/canvas/model/business/DrawingCanvasSnapshot.h"
#include "smudge/controls/Subset.h"
#include "smudge/controls/SubsetLayout.h"
#include "smudge/controls/Tool.h"
#include "smudge/services/IStorage.h"
#include "smudge/utils/BitmapDataUtil.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"

#include <algorithm>
#include <cstdint>
#include <exception>

namespace smudge {
namespace {

constexpr const char* BrushTool = "brush";
constexpr std::uint32_t CanvasColor = 0xEAE4D6;

struct ToolSpec {
    const char* id;
    const char* asset;
};
constexpr ToolSpec Tools[] = {{BrushTool, "Splatter_tool02"}};

}  // namespace

void SplatterScreen::registerScreen() { ScreenRegistry::addPainter<SplatterScreen>(ScreenRegistry::SplatterScreen); }

SplatterScreen::SplatterScreen(std::optional<std::string> snapshotId) : ArtistScreen(std::move(snapshotId)) {}

void SplatterScreen::create() {
    backgroundColor = Constants::SplatterColor;
    artistName = "Splatter";
    artistDescription = ArtistInfoScreen::SplatterBiography;
    ArtistScreen::create();

    drawingLayer_ = std::make_shared<SplatterLayer>();
    // On screens above the design size the drawing keeps the design's resolution and is shown
    // magnified.
    canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()))
        .addLayer(std::make_shared<BackgroundLayer>(CanvasColor))
        .addLayer(drawingLayer_)
        .init();

    if (snapshotId) reopen(*snapshotId);
}

std::vector<std::shared_ptr<Tool>> SplatterScreen::getTools() { return toolsFrom(Tools); }

std::shared_ptr<display::MovieClip> SplatterScreen::getInfoButtonAsset() {
    return GetService<assets::Library>()->createClip("SplatterAnimation");
}

void SplatterScreen::onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) {
    if (tool->id() != BrushTool) return;
    auto palette = GetService<assets::Library>()->createClip("SubsetSplatterColorPicker");
    auto subset = std::make_shared<Subset>(palette, tool, Subset::TypeColorPicker);
    subset->onColorPicked.subscribe([this](std::uint32_t color) { drawingLayer_->setBrushColor(color); });
    toolbarSubsetManager->showSubset(subset);
}

void SplatterScreen::reopen(const std::string& id) {
    auto saved = GetService<IStorage>()->getObject(id).record<DrawingCanvasSnapshot>();
    // The gallery offers only pictures it has; one that cannot be read opens as a new picture.
    if (!saved) {
        kestrel::Log::line("Snapshot not found: " + id);
        return;
    }
    if (!saved->drawingBitmapDataFile) return;
    // Reopening records nothing: the picture starts clean.
    try {
        drawingLayer_->resetDrawingBitmap(BitmapDataUtil::getFromByteArrayFile(
            Constants::ContentFolder, *saved->drawingBitmapDataFile, canvas->defaultBounds()));
    } catch (const std::exception& e) {
        // A drawing file that is gone or cut short leaves the canvas empty, ready for painting.
        kestrel::Log::line(std::string("Drawing not restored: ") + e.what());
    }
}

void SplatterScreen::dispose() {
    ArtistScreen::dispose();
    // The canvas has disposed the layer.
    drawingLayer_.reset();
}

}  // namespace smudge
