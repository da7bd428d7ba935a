/*
 * Sets up a painter screen with one drawing layer over a plain paper layer, one tool and the
 * sounds of its strokes. create builds the layers first, then the sounds that listen to the
 * drawing layer, and opens the picture last; dispose lets go of the sounds before the layer.
 */
#include "smudge/views/artists/SplatterScreen.h"

#include "assets/Library.h"
#include "kestrel/Device.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/SplatterLayer.h"
#include "smudge/controls/Tool.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"
#include "smudge/views/artists/SplatterSounds.h"

#include <algorithm>
#include <cstdint>

namespace smudge {
namespace {

constexpr const char* BrushTool = "brush";

struct ToolSpec {
    const char* id;
    const char* asset;
};
// A tool added here also needs its own case in onPrimaryToolClicked, which answers only to the
// brush.
constexpr ToolSpec Tools[] = {{BrushTool, "Splatter_tool02"}};

}  // namespace

void SplatterScreen::registerScreen() {
    ScreenRegistry::addPainter<SplatterScreen>(ScreenRegistry::SplatterScreen);
}

SplatterScreen::SplatterScreen(std::optional<std::string> snapshotId)
    : ArtistScreen(ScreenRegistry::SplatterScreen, std::move(snapshotId)) {}

// Defined here because the header only declares SplatterSounds, and unique_ptr needs the whole
// type to delete it.
SplatterScreen::~SplatterScreen() = default;

void SplatterScreen::create() {
    backgroundColor = Constants::SplatterColor;
    artistName = "Splatter";
    artistDescription = ArtistInfoScreen::SplatterBiography;
    ArtistScreen::create();

    drawingLayer_ = std::make_shared<SplatterLayer>();
    // On screens above the design size the drawing keeps the design's resolution and is shown
    // magnified.
    canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()))
        .addLayer(std::make_shared<BackgroundLayer>(Constants::SplatterPaperColor))
        .addLayer(drawingLayer_)
        .init();
    sounds_ = std::make_unique<SplatterSounds>(*drawingLayer_);

    // Comes after the layer is made, since reopen dereferences drawingLayer_.
    openPicture();
}

bool SplatterScreen::reopen(const Snapshot& picture, bool draft) {
    return reopenDrawing(picture, draft, *drawingLayer_);
}

std::vector<std::shared_ptr<Tool>> SplatterScreen::getTools() { return toolsFrom(Tools); }

std::shared_ptr<display::MovieClip> SplatterScreen::getInfoButtonAsset() {
    return GetService<assets::Library>()->createClip("SplatterAnimation");
}

void SplatterScreen::onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) {
    if (tool->id() == BrushTool) openBrushColors(tool, "SubsetSplatterColorPicker", drawingLayer_);
}

void SplatterScreen::dispose() {
    // First, because the destructor of the sounds unsubscribes from the layer and so needs it
    // alive.
    sounds_.reset();
    ArtistScreen::dispose();
    // The canvas has disposed the layer.
    drawingLayer_.reset();
}

}  // namespace smudge
