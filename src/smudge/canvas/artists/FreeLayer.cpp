/*
 * Turns presses into paint on the current drawing: crayon, pen, brush and eraser lines, flood
 * fills, and stamps that grow while held. startBrush branches on the tool. A line keeps a copy of
 * the drawing and a coverage value per pixel, and each move mixes the touched pixels from that
 * copy; a stamp is a preview child until stopBrush draws it in. endStroke drops all state of a
 * stroke and may be called when none is running.
 */
#include "smudge/canvas/artists/FreeLayer.h"

#include "motion/Juggler.h"
#include "motion/Random.h"
#include "motion/Timer.h"
#include "smudge/canvas/Canvas.h"
#include "smudge/canvas/FloodFill.h"

#include <algorithm>
#include <cmath>

namespace smudge {
namespace {

// Line widths in canvas units, small to large: crayon, pen, brush, eraser.
constexpr double Widths[4][FreeLayer::SizeCount] = {{8, 18, 32}, {6, 14, 28}, {16, 32, 56}, {16, 36, 64}};
constexpr double CrayonOpacity = 0.92;
constexpr double BrushOpacity = 0.6;
// The share of a brush line's radius over which its rim fades out.
constexpr double BrushSoftness = 0.6;
// Sets only how smoothly the preview grows; its size comes from the clock, not from a count of
// ticks.
constexpr double StampTickMs = 20;

// The index picks both the row of Widths and the entry of sizes_, so the orders must agree. Tools
// without a line width give -1, which callers test before indexing.
int lineIndex(FreeTool tool) {
    switch (tool) {
        case FreeTool::Crayon:
            return 0;
        case FreeTool::Pen:
            return 1;
        case FreeTool::Brush:
            return 2;
        case FreeTool::Eraser:
            return 3;
        default:
            return -1;
    }
}

// The paper's grain under a crayon: a fixed pattern of the canvas, so going over a line again
// leaves the same speckles bare, as on real paper.
double grain(int x, int y) {
    auto hash = [](std::uint32_t a, std::uint32_t b) {
        std::uint32_t h = a * 0x27D4EB2Du ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return double(h & 0xFFFF) / 65535.0;
    };
    // Halved coordinates give each 2 by 2 block one shared value, which clumps the speckles; the
    // second term varies them by pixel. Values of 0.1 and 0.3 make 0.18, a bare spot, while 0.5
    // and 0.3 make 0.42, which takes 0.55 of the colour.
    const double g = 0.6 * hash(std::uint32_t(x) >> 1, std::uint32_t(y) >> 1) +
                     0.4 * hash(std::uint32_t(x), std::uint32_t(y));
    if (g < 0.2) return 0;
    return g < 0.45 ? 0.55 : 1;
}

double distanceToSegment(double px, double py, display::Point a, display::Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of no length would divide by zero; t stays 0 and the distance is to the point
    // itself, so a tap draws a dot. The clamp below rounds the line's ends.
    double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// `base` (premultiplied) with `rgb` laid over it at `alpha` out of 255.
std::uint32_t paintOver(std::uint32_t base, std::uint32_t rgb, std::uint32_t alpha) {
    const std::uint32_t keep = 255 - alpha;
    // Adding 127 rounds to the nearest value. At alpha 153 over an opaque pixel, 153 + 102 gives
    // 255 again, so the sum does not spill into the next channel.
    std::uint32_t out = (alpha + ((base >> 24) * keep + 127) / 255) << 24;
    for (int shift : {16, 8, 0})
        out |= ((((rgb >> shift) & 0xFF) * alpha + ((base >> shift) & 0xFF) * keep + 127) / 255) << shift;
    return out;
}

std::uint32_t eraseFrom(std::uint32_t base, std::uint32_t alpha) {
    const std::uint32_t keep = 255 - alpha;
    std::uint32_t out = 0;
    // Colour shrinks along with alpha, because premultiplied channels must not exceed it.
    for (int shift : {24, 16, 8, 0}) out |= ((((base >> shift) & 0xFF) * keep + 127) / 255) << shift;
    return out;
}

}  // namespace

FreeLayer::FreeLayer(std::uint32_t paperRgb) : paperRgb_(paperRgb & 0xFFFFFF) {}
FreeLayer::~FreeLayer() = default;

double FreeLayer::lineWidth(FreeTool tool, int size) {
    const int index = lineIndex(tool);
    if (index < 0) return 0;
    return Widths[index][std::clamp(size, 0, SizeCount - 1)];
}

double FreeLayer::stampSize(double heldMs) {
    return std::min(LargestStamp, SmallestStamp + StampGrowthPerSecond * std::max(0.0, heldMs) / 1000);
}

void FreeLayer::setTool(FreeTool tool) {
    // lineTo reads tool_ at each move, so a running line must end before the tool changes. A stamp
    // still held is dropped without being drawn.
    endStroke();
    tool_ = tool;
}

int FreeLayer::size(FreeTool tool) const {
    const int index = lineIndex(tool);
    return index < 0 ? 0 : sizes_[index];
}

void FreeLayer::setSize(FreeTool tool, int size) {
    const int index = lineIndex(tool);
    if (index >= 0) sizes_[index] = std::clamp(size, 0, SizeCount - 1);
}

// A stamp being held stays in preview_, so a new one counts from the next press.
void FreeLayer::setStamp(std::shared_ptr<display::DisplayObject> stamp) { stamp_ = std::move(stamp); }

void FreeLayer::init() {
    AbstractDrawingLayer::init();
    setBrushColor(FirstColor);
}

void FreeLayer::dispose() {
    // Comes first, as the move listener can be removed only while canvas() still gives the canvas.
    endStroke();
    stamp_.reset();
    AbstractDrawingLayer::dispose();
}

void FreeLayer::startBrush(display::PointerEvent& press) {
    // A press that arrives while a stroke runs (its release was lost) starts over.
    endStroke();
    if (tool_ == FreeTool::Stamp && !stamp_) return;
    AbstractDrawingLayer::startBrush(press);
    const display::Point at = onDrawing(press);
    auto& drawing = *currentDrawingBitmapData();
    if (tool_ == FreeTool::Fill) {
        // Rounding down keeps a press just outside the edge outside: -0.3 becomes -1, where a
        // plain cast would give 0.
        const display::Rect changed = FloodFill::fill(drawing, int(std::floor(at.x)), int(std::floor(at.y)),
                                                      std::uint32_t(std::max(0, brushColor)), paperRgb_);
        if (changed.width > 0) painted.dispatch(changed);
        return;
    }
    if (tool_ == FreeTool::Stamp) {
        startStamp(at);
        return;
    }
    const std::uint32_t* pixels = drawing.premultipliedPixels();
    // The pixels as they were before the stroke; lineTo mixes from these, not from its own
    // results.
    before_.assign(pixels, pixels + std::size_t(drawing.width()) * std::size_t(drawing.height()));
    coverage_.assign(before_.size(), 0);
    jitter_ = 1;
    last_ = at;
    // Start and end are the same point here, so a press without a move leaves a dot. It needs
    // last_ and both buffers filled first.
    lineTo(at);
    moveListener_ =
        canvas()->addEventListener(display::EventType::PointerMove, [this](display::Event& event) {
            if (auto* move = dynamic_cast<display::PointerEvent*>(&event)) lineTo(onDrawing(*move));
        });
}

void FreeLayer::stopBrush(display::PointerEvent* release) {
    // The stamp goes into the drawing before the stroke's step learns what changed.
    if (preview_) placeStamp();
    AbstractDrawingLayer::stopBrush(release);
    endStroke();
}

void FreeLayer::endStroke() {
    if (moveListener_ && canvas()) canvas()->removeEventListener(moveListener_);
    moveListener_ = 0;
    growTimer_.reset();
    if (preview_ && preview_->parent() == this) removeChild(*preview_);
    preview_.reset();
    last_.reset();
    before_.clear();
    // clear alone keeps the capacity; this asks for the memory back between strokes, 4 MB for a
    // copy of 1000 by 1000 pixels.
    before_.shrink_to_fit();
    coverage_.clear();
    coverage_.shrink_to_fit();
}

void FreeLayer::lineTo(display::Point to) {
    if (!last_ || before_.empty()) return;
    auto& drawing = *currentDrawingBitmapData();
    // A drawing put in the stroke's place is no longer the one it began on.
    if (before_.size() != std::size_t(drawing.width()) * std::size_t(drawing.height())) return;
    const display::Point from = *last_;
    // Moved on before the return for segments off the drawing, so a line coming back in starts
    // from its last point outside.
    last_ = to;
    // The crayon's width drifts from its previous value instead of jumping: at width 18 it stays
    // between 15.3 and 19.8.
    if (tool_ == FreeTool::Crayon)
        jitter_ = std::clamp(jitter_ + (motion::Random::uniform() - 0.5) * 0.12, 0.85, 1.1);
    const double radius = lineWidth(tool_, size(tool_)) / 2 * (tool_ == FreeTool::Crayon ? jitter_ : 1);

    const int w = drawing.width(), h = drawing.height();
    // The box takes in the soft rim and is cut to the drawing. A pen of radius 7 going from x 10
    // to 20 covers columns 2 to 28; a segment wholly outside leaves the range empty.
    const int x0 = std::max(0, int(std::floor(std::min(from.x, to.x) - radius - 1)));
    const int x1 = std::min(w - 1, int(std::ceil(std::max(from.x, to.x) + radius + 1)));
    const int y0 = std::max(0, int(std::floor(std::min(from.y, to.y) - radius - 1)));
    const int y1 = std::min(h - 1, int(std::ceil(std::max(from.y, to.y) + radius + 1)));
    if (x0 > x1 || y0 > y1) return;

    const std::uint32_t rgb = std::uint32_t(std::max(0, brushColor));
    std::uint32_t* pixels = drawing.premultipliedPixels();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Half a pixel is added to measure from the pixel's centre.
            const double d = distanceToSegment(x + 0.5, y + 0.5, from, to);
            if (d >= radius + 0.5) continue;
            double cover = 0;
            switch (tool_) {
                case FreeTool::Crayon:
                    cover = std::clamp(radius - d + 0.5, 0.0, 1.0) * grain(x, y) * CrayonOpacity;
                    break;
                case FreeTool::Brush: {
                    // The rim fades smoothly: at radius 16 the brush is at full strength up to 6.4
                    // from the line, and at 11.2 t is 0.5 and cover 0.3.
                    const double t = std::clamp((radius - d) / (BrushSoftness * radius), 0.0, 1.0);
                    cover = t * t * (3 - 2 * t) * BrushOpacity;
                    break;
                }
                default:
                    // The edge is softened over one pixel: at radius 7 cover is 1 up to a distance
                    // of 6.5, half at 7 and nothing from 7.5.
                    cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
                    break;
            }
            const std::size_t i = std::size_t(y) * w + x;
            const auto alpha = std::uint8_t(std::lround(cover * 255));
            // Each pixel keeps the strongest cover of its stroke. Segments overlap at every move,
            // and a brush passing twice at 153 stays at 153 instead of darkening; a new stroke
            // starts from zero cover and does build up.
            if (alpha <= coverage_[i]) continue;
            coverage_[i] = alpha;
            pixels[i] =
                tool_ == FreeTool::Eraser ? eraseFrom(before_[i], alpha) : paintOver(before_[i], rgb, alpha);
        }
    }
    // Both ends are inclusive, hence the 1: columns 2 to 28 are 27 wide.
    const display::Rect changed{double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
    drawing.markChanged(changed);
    painted.dispatch(changed);
}

void FreeLayer::startStamp(display::Point at) {
    stampAt_ = at;
    stampPressedAt_ = motion::Juggler::main().now();
    preview_ = stamp_;
    addChild(preview_);
    // Called once directly, so the preview has its size and place before the first tick.
    growStamp();
    growTimer_ = std::make_unique<motion::Timer>(StampTickMs);
    growTimer_->tick.subscribe([this] { growStamp(); });
    growTimer_->start();
}

void FreeLayer::growStamp() {
    if (!preview_) return;
    const display::Rect own = preview_->localBounds();
    const double longer = std::max(own.width, own.height);
    if (longer <= 0) return;
    // The longer side gets the stamp size and the other follows: 200 by 100 at size 50 is scaled
    // by 0.25 to 50 by 25.
    const double scale = stampSize(motion::Juggler::main().now() - stampPressedAt_) / longer;
    // The preview stands where the drawing's pixels will take it.
    const display::Point place = globalToLocal(currentDrawingBitmap->localToGlobal(stampAt_));
    preview_->setScaleX(scale);
    preview_->setScaleY(scale);
    // Puts the artwork's centre, not its origin, on the pressed point: with own.x -20, width 100
    // and scale 0.5, x lies 15 left of it.
    preview_->setPosition(place.x - (own.x + own.width / 2) * scale,
                          place.y - (own.y + own.height / 2) * scale);
}

void FreeLayer::placeStamp() {
    const display::Rect own = preview_->localBounds();
    const double longer = std::max(own.width, own.height);
    // Worked out anew from the time held, so the result does not depend on when the last tick
    // came.
    const double size = stampSize(motion::Juggler::main().now() - stampPressedAt_);
    if (longer > 0) {
        const double scale = size / longer;
        // The order matters: the centre goes to the origin, is scaled there and then moves to the
        // pressed point. Scaling last would multiply that point too.
        const display::Matrix place =
            display::Matrix::translation(-(own.x + own.width / 2), -(own.y + own.height / 2))
                .then(display::Matrix::scaling(scale, scale))
                .then(display::Matrix::translation(stampAt_.x, stampAt_.y));
        draw(*preview_, &place);
        painted.dispatch(place.mapRect(own));
    }
    // Runs for artwork without size as well, which is taken away with nothing drawn.
    growTimer_.reset();
    if (preview_->parent() == this) removeChild(*preview_);
    preview_.reset();
}

display::Point FreeLayer::onDrawing(const display::PointerEvent& event) const {
    return currentDrawingBitmap->globalToLocal(event.stagePoint());
}

}  // namespace smudge
