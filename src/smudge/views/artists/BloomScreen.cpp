/*
 * Runs a painter with two canvas layers, a painting below and planted flowers above, and registers
 * a print renderer that rebuilds the same pair for a stored record. On screen, create builds the
 * layers and reopens the picture last; a tool click then looks up a template by the tool's id and
 * hands it to the flower layer. The static plant and placePainting serve both screen and print, so
 * both follow the same rules for where things lie. Only the mapping differs: the screen passes the
 * one it is given, print a default one.
 */
#include "smudge/views/artists/BloomScreen.h"

#include "assets/Library.h"
#include "smudge/Constants.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/BloomBackgroundLayer.h"
#include "smudge/canvas/artists/BloomLayer.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "kestrel/media/SoundManager.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/controls/Tool.h"
#include "smudge/services/PrintRenderers.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"

#include <cmath>

namespace smudge {
namespace {

constexpr const char* HeadName = "flower";
// The growth tone's first second follows a head from its planted size to twice it; from there on
// it repeats the shrinking and the swelling, as the head does for as long as the finger holds.
constexpr double GrowthToneLoopMs = 1000;
constexpr double GrowthToneVolume = 0.8;

// toolsFrom reads id and asset by these names; flower is used only by create, as the clip class of
// the template stored under id.
struct ToolSpec {
    const char* id;
    const char* asset;
    const char* flower;
};

// Top to bottom.
constexpr ToolSpec Tools[] = {
    {"01", "Bloom_tool01", "BloomFlower1"},
    {"02", "Bloom_tool02", "BloomFlower2"},
    {"03", "Bloom_tool03", "BloomFlower3"},
};

}  // namespace

// Both registrations use the same screen name, which is also the name stored with each picture.
// The renderer works on layers of its own, so no BloomScreen needs to be open.
void BloomScreen::registerScreen() {
    ScreenRegistry::addPainter<BloomScreen>(ScreenRegistry::BloomScreen);
    PrintRenderers::add(ScreenRegistry::BloomScreen, [](const Snapshot& record, int longSide) {
        return drawAtPrintSize(record, longSide, [](Canvas& canvas, const ShapeCanvasSnapshot& saved) {
            auto background = std::make_shared<BloomBackgroundLayer>();
            auto flowers = std::make_shared<BloomLayer>();
            canvas.addLayer(background).addLayer(flowers).init();
            placePainting(saved, {}, *background);
            placeShapes(saved, {},
                        [&flowers](const ShapeSpec& spec, const std::shared_ptr<display::MovieClip>& flower) {
                            plant(*flowers, spec, flower);
                        });
        });
    });
}

BloomScreen::BloomScreen(std::optional<std::string> snapshotId)
    : ShapeArtistScreen(ScreenRegistry::BloomScreen, std::move(snapshotId)) {}

void BloomScreen::create() {
    backgroundColor = Constants::BloomColor;
    artistName = "Bloom";
    artistDescription = ArtistInfoScreen::BloomBiography;
    ArtistScreen::create();

    auto library = GetService<assets::Library>();
    // One clip per tool, so "02" leads to BloomFlower2. The keys must equal the tool ids, because
    // a click finds its flower only through them.
    for (const auto& spec : Tools) templates_[spec.id] = library->createClip(spec.flower);

    backgroundLayer_ = std::make_shared<BloomBackgroundLayer>();
    flowerLayer_ = std::make_shared<BloomLayer>();
    watchSelection(flowerLayer_);
    canvas->addLayer(backgroundLayer_).addLayer(flowerLayer_).init();
    // This and the next subscription are a pair: planting starts the looping tone, and the end of
    // growth finishes it. Neither handler captures the screen.
    flowerLayer_->planted.subscribe([] {
        ActionSounds::play(ActionSounds::Plant);
        ActionSounds::loop(ActionSounds::Grow, GrowthToneVolume, GrowthToneLoopMs);
    });
    flowerLayer_->growthStopped.subscribe(
        [] { kestrel::SoundManager::Instance().finishSound(ActionSounds::Grow); });

    // Has to stay last, since reopen plants on flowerLayer_ and moves backgroundLayer_, which must
    // exist and be on the canvas by then.
    openPicture();
}

std::vector<std::shared_ptr<Tool>> BloomScreen::getTools() { return toolsFrom(Tools); }

std::shared_ptr<display::MovieClip> BloomScreen::getInfoButtonAsset() {
    return GetService<assets::Library>()->createClip("BloomAnimation");
}

// A tool whose id has no template is ignored, leaving the selection and the current flower as they
// were. Otherwise just the clicked tool ends up selected, compared by pointer.
void BloomScreen::onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) {
    auto chosen = templates_.find(tool->id());
    if (chosen == templates_.end()) return;
    for (const auto& each : tools) each->setSelected(each == tool);
    flowerLayer_->setShape(chosen->second);
}

// Drafts and saved pictures take the same path, so the flag goes unused. A null from reopenShapes
// becomes false.
bool BloomScreen::reopen(const Snapshot& picture, bool) {
    // Its petals take the colours they were saved with.
    return reopenShapes(picture,
                        [this](const ShapeSpec& spec, const std::shared_ptr<display::MovieClip>& flower) {
                            plant(*flowerLayer_, spec, flower);
                        }) != nullptr;
}

void BloomScreen::plant(BloomLayer& flowers, const ShapeSpec& spec,
                        const std::shared_ptr<display::MovieClip>& flower) {
    // Only the head is scaled, not the whole clip: with a scale of 1.5 the head grows and the rest
    // keeps its size. A flower without such a child is still planted, unscaled.
    if (auto head = flower->getChildByName(HeadName)) {
        head->setScaleX(spec.scale);
        head->setScaleY(spec.scale);
    }
    flower->setPosition(spec.x, spec.y);
    flowers.addRecoveredShape(flower, spec.colorList());
}

void BloomScreen::placeSavedBackground(const ShapeCanvasSnapshot& saved, const Mapping& mapping) {
    placePainting(saved, mapping, *backgroundLayer_);
}

void BloomScreen::placePainting(const ShapeCanvasSnapshot& saved, const Mapping& mapping,
                                BloomBackgroundLayer& background) {
    display::FitArea::Placement then{};
    // All three values must be finite to be used; a single NaN sends the record on to the next
    // case, which works the placement out from the saved canvas size.
    if (std::isfinite(saved.paintingScale) && std::isfinite(saved.paintingX) &&
        std::isfinite(saved.paintingY)) {
        then = {saved.paintingScale, saved.paintingScale, saved.paintingX, saved.paintingY};
    } else if (saved.canvasWidth > 0 && saved.canvasHeight > 0) {
        // Fitted to the saved canvas, not this one, because the mapping below carries the result
        // over together with the flowers.
        then = background.placementIn({0, 0, saved.canvasWidth, saved.canvasHeight});
    } else {
        return;  // a record from before canvas sizes were kept: the painting of a new picture
    }
    // Scale and offset are both multiplied before the shift is added. A painting saved at scale
    // 0.5 and x 100, with a mapping of scale 2 and dx 10, lands at scale 1 and x 210.
    const double scale = then.scaleX * mapping.scale;
    background.placePainting(
        {scale, scale, then.x * mapping.scale + mapping.dx, then.y * mapping.scale + mapping.dy});
}

void BloomScreen::dispose() {
    ShapeArtistScreen::dispose();
    // The canvas has disposed both layers.
    backgroundLayer_.reset();
    flowerLayer_.reset();
    // With no templates left, a late tool click returns before it reaches the flower layer, which
    // is null by now.
    templates_.clear();
}

}  // namespace smudge
