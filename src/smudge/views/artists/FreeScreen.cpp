/*
 * Runs the free-drawing screen: a white background under a FreeLayer, tools that carry colour and
 * size marks, and a palette for each tool. The Tools table ties a tool's id, picture and FreeTool
 * together, and both the toolbar and the layer are reached through it. A click takes the tool up
 * and opens its palette; what is picked there goes to the layer, and then to the marks where they
 * show it. create makes the layer, so it has to run before a click or a reopened picture can be
 * handled.
 */
#include "smudge/views/artists/FreeScreen.h"

#include "assets/Library.h"
#include "display/ColorTransform.h"
#include "kestrel/Device.h"
#include "smudge/Constants.h"
#include "smudge/canvas/BackgroundLayer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/FreeLayer.h"
#include "smudge/controls/Subset.h"
#include "smudge/controls/SubsetLayout.h"
#include "smudge/controls/Tool.h"
#include "smudge/views/ArtistInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace smudge {
namespace {

// The id links a Tool in the toolbar to its FreeTool and is also the key of the mark and position
// maps, so it has to be unique: specOf stops at the first match.
struct ToolSpec {
    const char* id;
    const char* asset;
    FreeTool tool;
};
constexpr ToolSpec Tools[] = {
    {"crayon", "Free_toolCrayon", FreeTool::Crayon}, {"pen", "Free_toolPen", FreeTool::Pen},
    {"brush", "Free_toolBrush", FreeTool::Brush},    {"eraser", "Free_toolEraser", FreeTool::Eraser},
    {"fill", "Free_toolFill", FreeTool::Fill},       {"stamps", "Free_toolStamps", FreeTool::Stamp},
};

constexpr const char* ColorsWithSizes = "SubsetFreeColorPicker";
constexpr const char* ColorsOnly = "SubsetFreeFillColorPicker";
constexpr const char* EraserSizes = "SubsetFreeEraserSizes";
constexpr const char* Stamps = "SubsetFreeStamps";
constexpr const char* ColorMark = "FreeToolColor";
constexpr const char* SizeMark = "FreeToolSizes";
constexpr const char* SizeChoices[] = {"size1", "size2", "size3"};
// The tool in hand stands this far out of the column, in design pixels.
constexpr double InHandShift = 12;
// Where the marks sit on a tool's 100 x 100 picture.
constexpr double ColorMarkAt[] = {26, 26};
constexpr double SizeMarkAt[] = {-24, 34};

// The light-to-dark strip: its steps run from nearly white through the hue to nearly black.
constexpr int ShadeCount = 7;
constexpr double ShadeReach = 0.85;

// Step k becomes t from -1 to 1: below 0 each channel moves towards 255, above 0 towards 0. For
// the hue 0xFF0000, k = 0 gives 0xFFD9D9 (255 * 0.85 = 216.75, rounded to 217), k = 3 gives the
// hue itself and k = 6 gives 0x260000 (255 * 0.15 = 38.25, rounded to 38).
std::uint32_t shadeOf(std::uint32_t hue, int k) {
    const double t = double(k) / (ShadeCount - 1) * 2 - 1;
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = double((hue >> shift) & 0xFF);
        const double mixed = t < 0 ? c + (255 - c) * -t * ShadeReach : c * (1 - t * ShadeReach);
        out |= std::uint32_t(std::lround(mixed)) << shift;
    }
    return out;
}

const ToolSpec* specOf(const std::string& id) {
    for (const auto& spec : Tools)
        if (id == spec.id) return &spec;
    return nullptr;
}

bool paints(FreeTool tool) { return tool != FreeTool::Eraser && tool != FreeTool::Stamp; }
bool hasSizes(FreeTool tool) { return FreeLayer::lineWidth(tool, 0) > 0; }

}  // namespace

void FreeScreen::registerScreen() { ScreenRegistry::addPainter<FreeScreen>(ScreenRegistry::FreeScreen); }

FreeScreen::FreeScreen(std::optional<std::string> snapshotId)
    : ArtistScreen(ScreenRegistry::FreeScreen, std::move(snapshotId)) {}

FreeScreen::~FreeScreen() = default;

void FreeScreen::create() {
    backgroundColor = Constants::FreeColor;
    artistName = "Free";
    artistDescription = ArtistInfoScreen::FreeBiography;
    ArtistScreen::create();

    drawingLayer_ = std::make_shared<FreeLayer>(0xFFFFFF);
    // As the other painters that draw into pixels: the drawing keeps the design's resolution.
    canvas->setScaling(std::max(1.0, kestrel::Device::scaleFactor()))
        .addLayer(std::make_shared<BackgroundLayer>(0xFFFFFF))
        .addLayer(drawingLayer_)
        .init();
    // markTools reads the layer's sizes, so the layer exists by now. It also has to come before
    // takeUp: it notes where each tool stands, and after takeUp it would note the crayon in its
    // shifted place. showColor tints the marks made here.
    markTools();
    takeUp(FreeTool::Crayon);
    showColor(FreeLayer::FirstColor);

    openPicture();
}

bool FreeScreen::reopen(const Snapshot& picture, bool draft) {
    return reopenDrawing(picture, draft, *drawingLayer_);
}

std::vector<std::shared_ptr<Tool>> FreeScreen::getTools() { return toolsFrom(Tools); }

std::shared_ptr<display::MovieClip> FreeScreen::getInfoButtonAsset() {
    return GetService<assets::Library>()->createClip("FreeAnimation");
}

void FreeScreen::markTools() {
    auto library = GetService<assets::Library>();
    colorMarks_.clear();
    sizeMarks_.clear();
    columnX_.clear();
    for (const auto& tool : tools) {
        const ToolSpec* spec = specOf(tool->id());
        if (!spec) continue;
        columnX_[tool->id()] = tool->x();
        // The marks lie over the tool's picture, beyond the tint that tells an open palette.
        const double scale = tool->asset()->scaleX();
        // A position on the picture is multiplied by the picture's scale: at scale 2 the colour
        // mark's 26, 26 becomes 52, 52. With the mouse switched off on the mark and its children,
        // the mark does not take presses meant for the tool.
        auto place = [&](const std::shared_ptr<display::MovieClip>& mark, const double(&at)[2]) {
            mark->setScaleX(scale);
            mark->setScaleY(scale);
            mark->setPosition(at[0] * scale, at[1] * scale);
            mark->setMouseEnabled(false);
            mark->setMouseChildren(false);
            tool->addChild(mark);
        };
        if (paints(spec->tool)) {
            auto mark = library->createClip(ColorMark);
            place(mark, ColorMarkAt);
            colorMarks_[tool->id()] = mark;
        }
        if (hasSizes(spec->tool)) {
            auto mark = library->createClip(SizeMark);
            place(mark, SizeMarkAt);
            sizeMarks_[tool->id()] = mark;
            showSize(spec->tool);
        }
    }
}

// Each place is worked out from the noted one, not from where the tool stands now, so taking up
// the same tool twice does not push it out further. At a scale factor of 2 the tool in hand stands
// 24 pixels out.
void FreeScreen::takeUp(FreeTool tool) {
    drawingLayer_->setTool(tool);
    const double shift = InHandShift * kestrel::Device::scaleFactor();
    for (const auto& each : tools) {
        const ToolSpec* spec = specOf(each->id());
        if (spec && columnX_.contains(each->id()))
            each->setX(columnX_[each->id()] + (spec->tool == tool ? shift : 0));
    }
}

void FreeScreen::showColor(std::uint32_t color) {
    for (const auto& [id, mark] : colorMarks_)
        if (auto paint = mark->getChildByName("paint"))
            paint->setColorTransform(display::ColorTransform::tint(color));
}

void FreeScreen::showSize(FreeTool tool) {
    for (const auto& spec : Tools) {
        if (spec.tool != tool) continue;
        auto found = sizeMarks_.find(spec.id);
        // Frames count from 1 and sizes from 0: size 2 shows frame 3. A tool without a size mark
        // is not in the map and is passed over.
        if (found != sizeMarks_.end()) found->second->gotoAndStop(drawingLayer_->size(tool) + 1);
    }
}

void FreeScreen::onPrimaryToolClicked(const std::shared_ptr<Tool>& tool) {
    const ToolSpec* spec = specOf(tool->id());
    if (!spec) return;
    takeUp(spec->tool);
    switch (spec->tool) {
        case FreeTool::Eraser:
            openPalette(tool, EraserSizes, Subset::TypeColorPicker, FreeTool::Eraser);
            break;
        case FreeTool::Fill:
            openPalette(tool, ColorsOnly, Subset::TypeColorPicker, std::nullopt);
            break;
        case FreeTool::Stamp:
            openPalette(tool, Stamps, Subset::TypeDragAndDrop, std::nullopt);
            break;
        // Crayon, pen and brush end up here, each setting the size of its own FreeTool. A tool
        // added to the table without a case of its own would open this palette too.
        default:
            openPalette(tool, ColorsWithSizes, Subset::TypeColorPicker, spec->tool);
            break;
    }
}

void FreeScreen::openPalette(const std::shared_ptr<Tool>& launcher, const std::string& paletteClass,
                             const std::string& type, std::optional<FreeTool> sizesOf) {
    auto palette = GetService<assets::Library>()->createClip(paletteClass);
    auto subset = std::make_shared<Subset>(palette, launcher, type);
    // The handlers hold the screen weakly, so a palette still around does not keep it alive. They
    // also test drawingLayer_, which dispose empties while the screen object may still exist.
    std::weak_ptr<FreeScreen> weakSelf = std::static_pointer_cast<FreeScreen>(shared());
    subset->onColorPicked.subscribe([weakSelf](std::uint32_t color) {
        if (auto self = weakSelf.lock(); self && self->drawingLayer_) {
            self->drawingLayer_->setBrushColor(color);
            self->showColor(color);
        }
    });
    subset->onShapePicked.subscribe([weakSelf](const std::shared_ptr<display::MovieClip>& stamp) {
        if (auto self = weakSelf.lock(); self && self->drawingLayer_) {
            // The stamp comes as the palette shows it: it is sized when it is placed.
            stamp->setScaleX(1);
            stamp->setScaleY(1);
            stamp->setRotation(0);
            self->drawingLayer_->setStamp(stamp);
        }
    });
    // A hue tints the light-to-dark strip below it, and paints in the meantime.
    subset->onHuePicked.subscribe([weakSelf, palette = palette.get()](std::uint32_t hue) {
        auto self = weakSelf.lock();
        if (!self || !self->drawingLayer_) return;
        self->drawingLayer_->setBrushColor(hue);
        self->showColor(hue);
        // The children shade1 to shade7 get steps 0 to 6, so shade4 shows the hue itself.
        for (int k = 0; k < ShadeCount; ++k)
            if (auto shade = palette->getChildByName("shade" + std::to_string(k + 1)))
                shade->setColorTransform(display::ColorTransform::tint(shadeOf(hue, k)));
    });
    if (sizesOf) {
        // The size in hand is the one lit up.
        auto light = [palette = palette.get()](int size) {
            // SizeChoices is read up to SizeCount, so it needs at least that many names. With size
            // 1 in hand, size2 is opaque and the others are dimmed to 0.45.
            for (int i = 0; i < FreeLayer::SizeCount; ++i)
                if (auto choice = palette->getChildByName(SizeChoices[i]))
                    choice->setAlpha(i == size ? 1 : 0.45);
        };
        light(drawingLayer_->size(*sizesOf));
        // True for the eraser, where picking a size closes the palette. The crayon's stays open so
        // that a colour can be picked as well.
        const bool sizesOnly = !paints(*sizesOf);
        subset->onSizePicked.subscribe([weakSelf, tool = *sizesOf, light, sizesOnly](int size) {
            auto self = weakSelf.lock();
            if (!self || !self->drawingLayer_) return;
            self->drawingLayer_->setSize(tool, size);
            self->showSize(tool);
            // light reaches the palette through a plain pointer, so it runs before the palette may
            // be closed below.
            light(size);
            // With no colour to choose, the size is all the palette was for.
            if (sizesOnly) self->toolbarSubsetManager->dispose();
        });
    }
    toolbarSubsetManager->showSubset(subset);
}

void FreeScreen::dispose() {
    colorMarks_.clear();
    sizeMarks_.clear();
    columnX_.clear();
    ArtistScreen::dispose();
    // The canvas has disposed the layer.
    drawingLayer_.reset();
}

}  // namespace smudge
