#include "smudge/views/artists/BloomScreen.h"

#include "assets/Library.h"
#include "smudge/Constants.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/BloomBackgroundLayer.h"
#include "smudge/canvas/artists/BloomLayer.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/controls/Tool.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"

namespace smudge {
namespace {

constexpr const char* HeadName = "flower";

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

void BloomScreen::registerScreen() { ScreenRegistry::addPainter<BloomScreen>(ScreenRegistry::BloomScreen); }

BloomScreen::BloomScreen(std::optional<std::string> snapshotId)
    : ShapeArtistScreen(ScreenRegistry::BloomScreen, std::move(snapshotId)) {}

void BloomScreen::create() {
    backgroundColor = Constants::BloomColor;
    artistName = "Bloom";
    artistDescription = ArtistInfoScreen::BloomBiography;
    ArtistScreen::create();

    auto library = GetService<assets::Library>();
    for (const auto& spec : Tools) templates_[spec.id] = library->createClip(spec.flower);

    backgroundLayer_ = std::make_shared<BloomBackgroundLayer>();
    flowerLayer_ = std::make_shared<BloomLayer>();
    watchSelection(flowerLayer_);
    canvas->addLayer(backgroundLayer_).addLayer(flowerLayer_).init();

    openPicture();
}

std::vector<std::shared_ptr<Tool>> BloomScreen::getTools() { return toolsFrom(Tools); }

std::shared_ptr<display::MovieClip> BloomScreen::getInfoButtonAsset() {
    return GetService<assets::Library>()->createClip("BloomAnimation");
}

void BloomScreen::onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) {
    auto chosen = templates_.find(tool->id());
    if (chosen == templates_.end()) return;
    for (const auto& each : tools) each->setSelected(each == tool);
    flowerLayer_->setShape(chosen->second);
}

bool BloomScreen::reopen(const Snapshot& picture, bool) {
    // Its petals take the colours they were saved with.
    return reopenShapes(picture,
                        [this](const ShapeSpec& spec, const std::shared_ptr<display::MovieClip>& flower) {
                            if (auto head = flower->getChildByName(HeadName)) {
                                head->setScaleX(spec.scale);
                                head->setScaleY(spec.scale);
                            }
                            flower->setPosition(spec.x, spec.y);
                            flowerLayer_->addRecoveredShape(flower, spec.colorList());
                        }) != nullptr;
}

ShapeArtistScreen::Mapping BloomScreen::mappingFrom(const display::Rect& saved,
                                                    const display::Rect& area) const {
    const auto then = backgroundLayer_->placementIn(saved);
    const auto now = backgroundLayer_->placementIn(area);
    const double scale = now.scaleX / then.scaleX;
    return {scale, now.x - then.x * scale, now.y - then.y * scale};
}

void BloomScreen::dispose() {
    ShapeArtistScreen::dispose();
    // The canvas has disposed both layers.
    backgroundLayer_.reset();
    flowerLayer_.reset();
    templates_.clear();
}

}  // namespace smudge
