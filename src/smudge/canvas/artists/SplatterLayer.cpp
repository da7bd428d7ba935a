/*
 * Turns a finger's press, hold and drag into paint. A press starts a repeating timer that throws
 * drops and a canvas listener that extends the line; both paths feed one compositor, which works
 * on the current drawing's bitmap. They meet in the pointer track: lineStep moves its end point
 * and addDrops throws around that end, so the splash follows the finger. init has to run before
 * the first press because it creates the track. endStroke takes down what startBrush set up, and a
 * new press, a release and dispose all go through it.
 */
#include "smudge/canvas/artists/SplatterLayer.h"

#include "display/Shape.h"
#include "kestrel/Device.h"
#include "motion/Random.h"
#include "motion/Timer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/artists/SplatterDrops.h"

#include <algorithm>
#include <cmath>

namespace smudge {
namespace {

constexpr double PressTickMs = 20;
constexpr std::int32_t PressDownAmount = 4;
constexpr std::int32_t MovingDownAmount = 20;
// Moves this short or shorter add no line.
constexpr double ShortestSegment = 3;
constexpr double NewSizeInfluence = 0.3;  // how much of a new width a line takes at each step
constexpr double MaxBlur = 1.5;
constexpr int BlurQuality = 3;

}  // namespace

SplatterLayer::SplatterLayer() : compositor_(MaxBlur, BlurQuality) {}
SplatterLayer::~SplatterLayer() = default;

void SplatterLayer::init() {
    setDrawingBlendMode(display::BlendMode::Layer);
    AbstractDrawingLayer::init();
    // Scales above 1 are cut to 1, and the power softens the shrinking: a scale of 0.5 gives about
    // 0.66 rather than 0.5.
    factorScale_ = std::pow(std::min(1.0, kestrel::Device::scaleFactor()), 0.6);
    midPointPush_ = factorScale_ * 0.8;
    maxLineWidth_ = 3 * factorScale_ * (30 + 70 * motion::Random::uniform());
    const display::Rect& bounds = canvas()->defaultBounds();
    pointerTrack_.emplace(bounds.width / 2, bounds.height / 2);
}

void SplatterLayer::dispose() {
    // Comes before the compositor's own dispose, because ending a stroke still calls the
    // compositor.
    endStroke();
    compositor_.dispose();
    AbstractDrawingLayer::dispose();
}

void SplatterLayer::startBrush(display::PointerEvent& press) {
    // A press that arrives while a stroke runs (its release was lost) starts over.
    endStroke();
    AbstractDrawingLayer::startBrush(press);
    const display::Point at = onDrawing(press);
    // Collapsing the track to the press point keeps the new stroke from being joined to the end of
    // the last one. It also makes the distance in the first lineStep zero, so that call adds no
    // line.
    pointerTrack_->setAllTo(at.x, at.y);
    const auto& drawing = *currentDrawingBitmapData();
    compositor_.begin(drawing.width(), drawing.height());
    lineBlur_ = 0;

    pressTimer_ = std::make_unique<motion::Timer>(PressTickMs);
    downAmount_ = PressDownAmount;
    // The first batch falls at once with strength 4; the ticks then bring 5, 6 and so on. The
    // track must already stand at the press point, since the drops are thrown around its end.
    addDrops(downAmount_);
    pressTimer_->tick.subscribe([this] { addDrops(++downAmount_); });
    pressTimer_->start();

    lineStep(at);
    moveListener_ =
        canvas()->addEventListener(display::EventType::PointerMove, [this](display::Event& event) {
            if (auto* move = dynamic_cast<display::PointerEvent*>(&event)) lineStep(onDrawing(*move));
        });
}

void SplatterLayer::stopBrush(display::PointerEvent* release) {
    AbstractDrawingLayer::stopBrush(release);
    endStroke();
}

// Also runs when no stroke does: a listener id of 0 is skipped and resetting an empty timer
// pointer does nothing. Destroying the timer ends the batches of drops.
void SplatterLayer::endStroke() {
    if (moveListener_ && canvas()) canvas()->removeEventListener(moveListener_);
    moveListener_ = 0;
    pressTimer_.reset();
    compositor_.end(currentDrawingBitmapData().get());
}

void SplatterLayer::lineStep(display::Point pointer) {
    MouseHelper& track = *pointerTrack_;
    // The control point must be worked out before the points move on, as it prolongs the previous
    // segment beyond its end. With a push of 0.8, a segment from x = 0 to x = 10 puts it at x =
    // 18, so the new curve leaves the old end in the direction the finger was going.
    track.mid_x = track.end_x + (track.end_x - track.start_x) * midPointPush_;
    track.mid_y = track.end_y + (track.end_y - track.start_y) * midPointPush_;
    track.start_x = track.end_x;
    track.start_y = track.end_y;
    track.end_x = pointer.x;
    track.end_y = pointer.y;

    const double d = track.distanceFromStartToEnd();
    std::shared_ptr<display::Shape> segment;
    // A short move adds no line; the lines are composited again all the same, as blurred as before.
    if (d > ShortestSegment) {
        // Fast moves give thin lines, slow ones thick lines; the width follows smoothly.
        const double w = maxLineWidth_ / d;
        // With a factor scale of 1, a numerator of 150 and a move of 10, w is 15; a previous size
        // of 10 then becomes 0.3 * 15 + 0.7 * 10 = 11.5.
        track.size = factorScale_ * (NewSizeInfluence * w) + (1 - NewSizeInfluence) * track.size;
        // A real move lifts or lowers the splash to a fixed strength, so the next tick throws a
        // batch of 21 however long the finger was held before.
        downAmount_ = MovingDownAmount;
        segment = std::make_shared<display::Shape>();
        auto& g = segment->graphics();
        g.lineStyle(track.size, static_cast<std::uint32_t>(brushColor), 1, display::CapsStyle::Round,
                    display::JointStyle::Round);
        g.moveTo(track.start_x, track.start_y);
        g.curveTo(track.mid_x, track.mid_y, track.end_x, track.end_y);
        // Thick lines get softer rims, up to the cap: w = 15 gives a blur of about 1.22, and from
        // w = 22.5 on it stays at 1.5.
        lineBlur_ = std::min(MaxBlur, std::sqrt(w / 10));
    }
    compositor_.addLine(*currentDrawingBitmapData(), segment.get(), lineBlur_);
    lineFollowed.dispatch(d);
}

void SplatterLayer::addDrops(std::int32_t n) {
    const display::Point at{pointerTrack_->end_x, pointerTrack_->end_y};
    compositor_.addDrops(*currentDrawingBitmapData(), SplatterDrops::batch(at, n, factorScale_),
                         static_cast<std::uint32_t>(brushColor));
    dropsAdded.dispatch(n);
}

display::Point SplatterLayer::onDrawing(const display::PointerEvent& event) const {
    return currentDrawingBitmap->globalToLocal(event.stagePoint());
}

}  // namespace smudge
