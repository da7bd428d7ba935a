/*
 * Runs a painter that lays picked parts over a coloured background, and registers a print renderer
 * that builds the same two layers for a stored record. A tool click finds its row in the tool
 * table, opens that row's palette and connects the picks to one layer: colours to the background,
 * parts to the shape layer. Saved pictures come back through reopen on screen and drawForPrint on
 * paper, and both set each part through placePart. The layers exist from create to dispose, and
 * the handlers and reopen rely on that.
 */
#include "smudge/views/artists/CollageScreen.h"

#include "assets/Library.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/CollageLayer.h"
#include "smudge/canvas/model/business/ShapeCanvasSnapshot.h"
#include "smudge/controls/Subset.h"
#include "smudge/controls/SubsetLayout.h"
#include "smudge/controls/Tool.h"
#include "smudge/services/PrintRenderers.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"

#include <algorithm>
#include <cstdint>

namespace smudge {
namespace {

// The type is held by reference, so the string behind it must outlive the table. Its text is read
// only when a tool is clicked.
struct ToolSpec {
    const char* id;
    const char* asset;
    const char* palette;
    const std::string& type;
};

// Top to bottom.
const ToolSpec Tools[] = {
    {"faces", "Collage_tool01", "CollageFaces", Subset::TypeDragAndDrop},
    {"eyes", "Collage_tool02", "CollageEyes", Subset::TypeDragAndDrop},
    {"noses", "Collage_tool03", "CollageNoses", Subset::TypeDragAndDrop},
    {"mouths", "Collage_tool04", "CollageMouths", Subset::TypeDragAndDrop},
    {"backgroundColors", "Collage_tool05", "CollageColorPicker", Subset::TypeColorPicker},
};

}  // namespace

// The renderer is filed under the same name as the screen, the one stored with each picture. It
// makes its own layers, so printing needs no open CollageScreen.
void CollageScreen::registerScreen() {
    ScreenRegistry::addPainter<CollageScreen>(ScreenRegistry::CollageScreen);
    PrintRenderers::add(ScreenRegistry::CollageScreen, [](const Snapshot& record, int longSide) {
        return drawAtPrintSize(record, longSide, [](Canvas& canvas, const ShapeCanvasSnapshot& saved) {
            auto background = std::make_shared<BackgroundLayer>();
            auto parts = std::make_shared<CollageLayer>();
            canvas.addLayer(background).addLayer(parts).init();
            drawForPrint(saved, *background, *parts);
        });
    });
}

CollageScreen::CollageScreen(std::optional<std::string> snapshotId)
    : ShapeArtistScreen(ScreenRegistry::CollageScreen, std::move(snapshotId)) {}

void CollageScreen::create() {
    backgroundColor = Constants::CollageColor;
    artistName = "Collage";
    artistDescription = ArtistInfoScreen::CollageBiography;
    ArtistScreen::create();

    backgroundLayer_ = std::make_shared<BackgroundLayer>();
    shapeLayer_ = std::make_shared<CollageLayer>();
    watchSelection(shapeLayer_);
    // The order of adding sets the stacking: the background goes in first and lies under the
    // parts.
    canvas->addLayer(backgroundLayer_).addLayer(shapeLayer_).init();

    // Comes last because reopen writes to both layers, which must be built and on the canvas
    // first.
    openPicture();
}

std::vector<std::shared_ptr<Tool>> CollageScreen::getTools() { return toolsFrom(Tools); }

std::shared_ptr<display::MovieClip> CollageScreen::getInfoButtonAsset() {
    return GetService<assets::Library>()->createClip("CollageAnimation");
}

// Each click builds a new palette clip and a new Subset, so nothing picked earlier is carried over
// in them. An id that is not in the table opens nothing.
void CollageScreen::onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) {
    const auto* spec = std::find_if(std::begin(Tools), std::end(Tools),
                                    [&tool](const ToolSpec& s) { return tool->id() == s.id; });
    if (spec == std::end(Tools)) return;
    auto palette = GetService<assets::Library>()->createClip(spec->palette);
    auto subset = std::make_shared<Subset>(palette, tool, spec->type);
    // Only the "backgroundColors" row has the colour picker type; the other four rows take the
    // branch for parts. The handlers look up the layer at the time of a pick, so picks must end
    // before dispose clears the pointers.
    if (spec->type == Subset::TypeColorPicker) {
        subset->onColorPicked.subscribe(
            [this](std::uint32_t color) { backgroundLayer_->setBackgroundColor(color); });
    } else {
        subset->onShapePicked.subscribe(
            [this](const std::shared_ptr<display::MovieClip>& part) { shapeLayer_->setShape(part); });
    }
    // Shown only after its handler is connected, so that no pick can come before there is
    // something to receive it.
    toolbarSubsetManager->showSubset(subset);
}

bool CollageScreen::reopen(const Snapshot& picture, bool) {
    const auto* saved =
        reopenShapes(picture, [this](const ShapeSpec& spec, const std::shared_ptr<display::MovieClip>& part) {
            placePart(*shapeLayer_, spec, part);
        });
    // Leaves before the background is touched, so a picture that could not be reopened does not
    // change the colour either.
    if (!saved) return false;
    // A negative value means the record holds no colour, while 0 is a colour like the others. The
    // test must precede the cast, which would turn -1 into 4294967295.
    if (saved->backgroundColor >= 0)
        backgroundLayer_->setBackgroundColor(static_cast<std::uint32_t>(saved->backgroundColor), false);
    return true;
}

// Needs no screen, only the two layers it is given. The parts can go in before the colour is set,
// because the stacking was fixed when the layers were added to the canvas.
void CollageScreen::drawForPrint(const ShapeCanvasSnapshot& saved, BackgroundLayer& background,
                                 CollageLayer& parts) {
    placeShapes(saved, {}, [&parts](const ShapeSpec& spec, const std::shared_ptr<display::MovieClip>& part) {
        placePart(parts, spec, part);
    });
    // There at once: the picture is drawn before any frame could fade the colour in.
    if (saved.backgroundColor >= 0)
        background.setBackgroundColor(static_cast<std::uint32_t>(saved.backgroundColor), false, false);
}

// The whole part is scaled, equally on both axes: a scale of 2 doubles its width and its height.
// Scale and position are set before the layer receives the part, so it arrives as it was saved.
void CollageScreen::placePart(CollageLayer& parts, const ShapeSpec& spec,
                              const std::shared_ptr<display::MovieClip>& part) {
    part->setScaleX(spec.scale);
    part->setScaleY(spec.scale);
    part->setPosition(spec.x, spec.y);
    parts.addRecoveredShape(part);
}

// The base goes first, while this screen still holds its layers; the resets afterwards only give
// up its own shares in them.
void CollageScreen::dispose() {
    ShapeArtistScreen::dispose();
    // The canvas has disposed both layers.
    backgroundLayer_.reset();
    shapeLayer_.reset();
}

}  // namespace smudge
