#include "smudge/canvas/artists/BloomLayer.h"

#include "display/ColorTransform.h"
#include "display/MovieClip.h"
#include "kestrel/Device.h"
#include "motion/Random.h"
#include "motion/Timer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/BloomBackgroundLayer.h"
#include "smudge/canvas/model/HistoryEvent.h"
#include "smudge/canvas/model/steps/ShapeAddStep.h"
#include "smudge/utils/ClipUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace smudge {
namespace {

constexpr const char* HeadName = "flower";
constexpr const char* PetalPrefix = "petal_";
constexpr double GrowthTickMs = 20;
// Change of the head's scale per tick, before the device scale factor: a head of scale 1 doubles
// in 50 ticks (1 s) and shrinks from double to half in 75.
constexpr double GrowthSpeed = 0.02;
constexpr double MaxGrowth = 2;
constexpr double MinGrowth = 0.5;

constexpr double StemThickness = 3;
constexpr std::uint32_t StemColor = 0x7EBA38;
// How high the stem bows above the vase, and how far above the vase a flower stands tall.
constexpr double StemBow = 130;
constexpr double TallAbove = 120;

struct Petals {
    const char* flowerClass;
    int count;
    bool byParts;  // each child of a petal takes its own colour
};
constexpr Petals PetalsByFlower[] = {
    {"BloomFlower1", 5, false},
    {"BloomFlower2", 16, false},
    {"BloomFlower3", 16, true},
};

}  // namespace

BloomLayer::Palette& BloomLayer::petalColors() {
    static Palette colors{0xCC522E, 0xD47054, 0xE2855A, 0xE8A383, 0xE08850, 0xDF9045, 0xE6A84B,
                          0xEBBE74, 0xE8B84F, 0xE5CF4B, 0xE4647E, 0xE06C61, 0xDC5340};
    return colors;
}

BloomLayer::Stem BloomLayer::stemOf(display::Point flower, const display::Rect& vase, double scaleFactor) {
    const display::Point start{vase.x + vase.width / 2 - flower.x, vase.y - flower.y};
    display::Point control{0.75 * start.x, std::min(-StemBow * scaleFactor, start.y - StemBow * scaleFactor)};
    if (flower.y < vase.y - TallAbove * scaleFactor) {
        // A tall flower's stem rises nearly straight and bends just below the head. Dividing by
        // less than one would fling the control point ever further away (to infinity over the
        // vase's centre): a flower that close above the centre of the vase gets a straight stem.
        if (std::abs(control.x) >= 1)
            control.y /= control.x;
        else
            control = {start.x / 2, start.y / 2};
    }
    return {start, control};
}

BloomLayer::BloomLayer() = default;

BloomLayer::~BloomLayer() = default;

void BloomLayer::init() {
    AbstractShapeLayer::init();
    if (!std::dynamic_pointer_cast<BloomBackgroundLayer>(canvas()->background()))
        throw std::logic_error("A flower layer needs a Bloom background beneath it");
    pressListener_ =
        canvas()->background()->addEventListener(display::EventType::PointerDown, [this](display::Event& e) {
            if (auto* press = dynamic_cast<display::PointerEvent*>(&e)) plant(*press);
        });
    growthTimer_ = std::make_unique<motion::Timer>(GrowthTickMs);
    growthTimer_->tick.subscribe([this] { grow(); });
}

void BloomLayer::reset() {
    stopGrowing();
    AbstractShapeLayer::reset();
}

void BloomLayer::dispose() {
    stopGrowing();
    if (canvas() && canvas()->background()) canvas()->background()->removeEventListener(pressListener_);
    pressListener_ = 0;
    growthTimer_.reset();
    AbstractShapeLayer::dispose();
}

void BloomLayer::addRecoveredShape(const std::shared_ptr<display::MovieClip>& flower,
                                   const std::vector<std::uint32_t>& colors) {
    addChild(flower);
    addShapeSelectionGestures(flower);
    std::size_t parts = 0;
    forEachPetal(*flower, [&parts](display::DisplayObject&, std::size_t) { ++parts; });
    if (!colors.empty() && colors.size() == parts) {
        auto next = colors.begin();
        forEachPetal(*flower, [&next](display::DisplayObject& part, std::size_t) {
            part.setColorTransform(display::ColorTransform::tint(*next++));
        });
    } else {
        colorPetals(*flower);
    }
    drawStem(*flower);
}

std::vector<std::uint32_t> BloomLayer::savedColorsOf(const display::DisplayObject& shape) const {
    std::vector<std::uint32_t> colors;
    if (auto* flower = dynamic_cast<const display::MovieClip*>(&shape))
        forEachPetal(*flower, [&colors](display::DisplayObject& part, std::size_t) {
            colors.push_back(part.colorTransform().color());
        });
    return colors;
}

double BloomLayer::savedScaleOf(const display::DisplayObject& shape) const {
    auto* flower = dynamic_cast<const display::DisplayObjectContainer*>(&shape);
    auto head = flower ? flower->getChildByName(HeadName) : nullptr;
    return head ? head->scaleX() : shape.scaleX();
}

void BloomLayer::plant(display::PointerEvent& press) {
    unSelectShapes();
    auto background = std::static_pointer_cast<BloomBackgroundLayer>(canvas()->background());
    const auto& forbidden = background->forbiddenArea();
    if (!currentShape_ || (forbidden && press.target() && forbidden->contains(*press.target()))) return;
    // A press while a flower is still growing (a second pointer) settles that one first.
    if (plantedFlower_) release();

    auto flower = ClipUtil::duplicate(*currentShape_);
    auto head = flower->getChildByName(HeadName);
    if (!head) return;
    const display::Point at = globalToLocal(press.stagePoint());
    flower->setPosition(at.x, at.y);
    addChild(flower);

    const double scale = kestrel::Device::scaleFactor();
    head->setScaleX(head->scaleX() * scale);
    head->setScaleY(head->scaleY() * scale);
    maxGrowth_ = MaxGrowth * head->scaleX();
    minGrowth_ = MinGrowth * head->scaleX();
    colorPetals(*flower);
    drawStem(*flower);
    addShapeSelectionGesturesSoon(flower);

    plantedFlower_ = flower;
    plantedHead_ = head;
    listenForRelease([this] { release(); });
    growthAmount_ = GrowthSpeed * scale;
    growthTimer_->start();
    planted.dispatch();
}

void BloomLayer::grow() {
    if (!plantedHead_) return;
    const double step = GrowthSpeed * kestrel::Device::scaleFactor();
    // The sums of many small steps miss the bounds by a rounding error; that must not cost a tick.
    const double slack = step * 1e-6;
    const double s = plantedHead_->scaleX();
    if (s >= maxGrowth_ - slack)
        growthAmount_ = -step;
    else if (s <= minGrowth_ + slack)
        growthAmount_ = step;
    plantedHead_->setScaleX(s + growthAmount_);
    plantedHead_->setScaleY(s + growthAmount_);
}

void BloomLayer::release() {
    auto flower = plantedFlower_;
    stopGrowing();
    if (flower) raise(HistoryEvent::TypeShapeAddStep, std::make_shared<ShapeAddStep>(self(), flower));
}

void BloomLayer::stopGrowing() {
    if (growthTimer_) growthTimer_->stop();
    stopListeningForRelease();
    const bool wasGrowing = plantedFlower_ != nullptr;
    plantedFlower_.reset();
    plantedHead_.reset();
    if (wasGrowing) growthStopped.dispatch();
}

void BloomLayer::drawStem(display::MovieClip& flower) const {
    auto background = std::dynamic_pointer_cast<BloomBackgroundLayer>(canvas()->background());
    if (!background) return;
    const double scale = kestrel::Device::scaleFactor();
    const Stem stem = stemOf({flower.x(), flower.y()}, background->vaseBounds(), scale);
    auto& g = flower.graphics();
    g.clear();
    g.lineStyle(StemThickness * scale, StemColor, 1, display::CapsStyle::Round, display::JointStyle::Round);
    g.moveTo(stem.start.x, stem.start.y);
    g.curveTo(stem.control.x, stem.control.y, 0, 0);
}

void BloomLayer::colorPetals(display::MovieClip& flower) {
    // A fair shuffle: sorting with a comparison that answers at random is no order at all, and
    // std::sort must not be given one.
    auto& colors = petalColors();
    const auto paint = [&colors](display::DisplayObject& part, std::size_t index) {
        part.setColorTransform(display::ColorTransform::tint(colors[index % colors.size()]));
    };
    // Only a flower with petals draws from the random generator.
    if (!forEachPetal(flower, [](display::DisplayObject&, std::size_t) {})) return;
    std::shuffle(colors.begin(), colors.end(), motion::Random::engine());
    forEachPetal(flower, paint);
}

bool BloomLayer::forEachPetal(
    const display::MovieClip& flower,
    const std::function<void(display::DisplayObject& part, std::size_t index)>& paint) {
    const auto* petals =
        std::find_if(std::begin(PetalsByFlower), std::end(PetalsByFlower),
                     [&flower](const Petals& p) { return flower.className() == p.flowerClass; });
    if (petals == std::end(PetalsByFlower)) return false;
    auto head = flower.getChildByNameAs<display::DisplayObjectContainer>(HeadName);
    if (!head) return false;
    for (int i = 1; i <= petals->count; ++i) {
        auto petal = head->getChildByName(PetalPrefix + std::to_string(i));
        if (!petal) continue;
        if (!petals->byParts) {
            paint(*petal, std::size_t(i - 1));
            continue;
        }
        auto parts = std::dynamic_pointer_cast<display::DisplayObjectContainer>(petal);
        if (!parts) continue;
        for (int k = 0; k < parts->numChildren(); ++k) paint(*parts->getChildAt(k), std::size_t(k));
    }
    return true;
}

}  // namespace smudge
