#include "smudge/canvas/artists/SplatterCompositor.h"

#include "display/Filters.h"
#include "display/Shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace smudge {
namespace {

// How many renders of its kind a pixel is composited again at most: by then all but the faintest
// rims have hardened as far as they go.
constexpr std::size_t RendersKept = 128;
// What is left to harden after a few renders is faint: such pixels are composited a few renders
// at a time, which the eye cannot tell. How many renders a bucket waits for, by how many it has
// had.
std::uint32_t rendersPerCatchUp(std::uint32_t age) { return age < 8 ? 1 : age < 32 ? 4 : 8; }

// Buckets that wait alike catch up on the same render, those waiting 4 and those waiting 8 on
// different ones: old buckets lie all along the stroke, and catching them up each on a render of
// its own had every frame draw again the tiles of the whole stroke for a few faint pixels in each.
bool catchesUpAt(std::uint32_t render, std::uint32_t every) { return (render + every / 2) % every == 0; }

// The side of the square tiles in which changed pixels are reported to the drawing, and how many
// of them are reported at most.
constexpr int TileSide = 48;
constexpr std::size_t MostTilesReported = 64;

// Each channel of a premultiplied pixel times a / 255, rounded as the renderer rounds.
std::uint32_t scaled(std::uint32_t pixel, std::uint32_t a) {
    // Two channels share the word, 16 bits each, so one multiplication serves both; 255 * 255 plus
    // the rounding terms stays below 65536 and never carries into the neighbour. A channel of 200
    // with a = 128 gives 25600 + 100 + 128 = 25828, and the shift makes it 100.
    std::uint32_t redBlue = (pixel & 0xFF00FF) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    std::uint32_t alphaGreen = ((pixel >> 8) & 0xFF00FF) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return alphaGreen | redBlue;
}

// Premultiplied `source` over `target`, as the renderer composites a mark over the drawing.
std::uint32_t over(std::uint32_t source, std::uint32_t target) {
    if (source >= 0xFF000000) return source;
    if (source == 0) return target;
    // The sum cannot carry, because no premultiplied channel exceeds its alpha. A black mark of
    // alpha 64 over opaque white leaves 191 in each colour channel, and 143 when composited again.
    return source + scaled(target, 255 - (source >> 24));
}

}  // namespace

// There is one set of line marks for each box width from 1 to widestBox_, which must be at least
// 1: addLine draws into the first set.
SplatterCompositor::SplatterCompositor(double maxBlur, int blurPasses)
    : blurPasses_(blurPasses), widestBox_(std::size_t(display::BlurFilter::boxWidth(maxBlur))) {}

void SplatterCompositor::begin(int width, int height) {
    if (width != width_ || height != height_ || !drops_.coverage) {
        dispose();
        width_ = width;
        height_ = height;
        lines_.resize(widestBox_);
        tilesAcross_ = (width + TileSide - 1) / TileSide;
        changedInTile_.assign(std::size_t(tilesAcross_) * std::size_t((height + TileSide - 1) / TileSide),
                              {});
        changedTiles_.clear();
        for (Marks* marks : all()) {
            marks->coverage = std::make_unique<display::BitmapData>(width, height, true, 0);
            marks->isLive.assign(std::size_t(width) * std::size_t(height), 0);
        }
    } else {
        forget();
        const display::Rect area{double(touched_.left), double(touched_.top),
                                 double(touched_.right - touched_.left),
                                 double(touched_.bottom - touched_.top)};
        if (!touched_.empty())
            for (Marks* marks : all()) marks->coverage->fillRect(area, 0);
    }
    touched_ = {};
}

void SplatterCompositor::end(display::BitmapData* drawing) {
    if (drawing && drawing->width() == width_ && drawing->height() == height_) {
        for (Marks* marks : all())
            for (Bucket& bucket : marks->live) catchUp(*drawing, *marks, bucket);
        reportWritten(*drawing);
    }
    forget();
}

void SplatterCompositor::forget() {
    for (Marks* marks : all()) {
        // The flags are cleared through the indices in the buckets, so this has to happen before
        // the buckets go.
        for (const Bucket& bucket : marks->live)
            for (std::uint32_t index : bucket.pixels) marks->isLive[index] = 0;
        marks->live.clear();
    }
}

void SplatterCompositor::dispose() {
    drops_ = {};
    lines_.clear();
    width_ = height_ = 0;
    touched_ = {};
    changedInTile_.clear();
    changedTiles_.clear();
    tilesAcross_ = 0;
}

// The pointers lead into lines_ and hold only until it is resized or cleared; begin resizes first.
std::vector<SplatterCompositor::Marks*> SplatterCompositor::all() {
    std::vector<Marks*> out{&drops_};
    for (Marks& lines : lines_) out.push_back(&lines);
    return out;
}

void SplatterCompositor::addDrops(display::BitmapData& drawing, const std::vector<SplatterDrops::Drop>& batch,
                                  std::uint32_t color) {
    if (!drops_.coverage || drawing.width() != width_ || drawing.height() != height_) return;
    // Done before the batch is drawn, so that a bucket let go here makes up its renders with the
    // coverage as it was. An empty batch still counts as a render.
    nextRender(drawing, drops_);
    // Half the drops of a held finger fall where earlier ones already cover everything: they
    // would change nothing.
    std::vector<Area> areas;
    auto shape = std::make_shared<display::Shape>();
    auto& g = shape->graphics();
    for (const auto& drop : batch) {
        const Area area = within(drop.centre.x - drop.radius, drop.centre.y - drop.radius,
                                 drop.centre.x + drop.radius, drop.centre.y + drop.radius);
        // The negated test also turns away a radius that is not a number. covered sees the
        // coverage from before this batch, which is drawn after the loop, so drops of one batch do
        // not rule each other out.
        if (!(drop.radius > 0) || area.empty() || covered(*drops_.coverage, area)) continue;
        areas.push_back(area);
        g.beginFill(color, 1);
        g.drawCircle(drop.centre.x, drop.centre.y, drop.radius);
        g.endFill();
    }
    if (!areas.empty()) drops_.coverage->draw(*shape);
    for (const Area& area : areas) {
        touch(area);
        wake(area, drops_);
    }
    composite(drawing, drops_);
}

bool SplatterCompositor::covered(const display::BitmapData& coverage, const Area& area) const {
    const std::uint32_t* pixels = coverage.premultipliedPixels();
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (pixels[std::size_t(y) * std::size_t(width_) + std::size_t(x)] < 0xFF000000) return false;
    return true;
}

void SplatterCompositor::addLine(display::BitmapData& drawing, const display::Shape* segment, double blur) {
    if (!drops_.coverage || drawing.width() != width_ || drawing.height() != height_) return;
    for (Marks& lines : lines_) nextRender(drawing, lines);
    if (segment) {
        lines_.front().coverage->draw(*segment);
        const display::Rect bounds = segment->graphics().bounds();
        const Area drawn = within(bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height);
        for (std::size_t box = 2; box <= widestBox_; ++box) blurLines(box, drawn);
        // A box w wide spreads a pixel over w - 1 more in each pass.
        const Area reached = grown(drawn, blurPasses_ * int(widestBox_ - 1));
        touch(reached);
        // Every width is woken, not just the one composited now, so a later move with another blur
        // finds its pixels live.
        for (Marks& lines : lines_) wake(reached, lines);
    }
    const std::size_t box =
        std::clamp(std::size_t(display::BlurFilter::boxWidth(blur)), std::size_t(1), widestBox_);
    composite(drawing, lines_[box - 1]);
}

void SplatterCompositor::nextRender(display::BitmapData& drawing, Marks& marks) {
    if (marks.live.size() >= RendersKept) {
        Bucket& oldest = marks.live.front();
        // The renders owed are made up before the bucket goes; clearing the flags then lets a
        // later mark wake these pixels again.
        catchUp(drawing, marks, oldest);
        for (std::uint32_t index : oldest.pixels) marks.isLive[index] = 0;
        marks.live.pop_front();
    }
    marks.live.push_back({{}, 0, ++marks.renders, {}});
}

// With a box of 3 and 2 passes the reach is 4: columns 10 to 20 changed give a result of 6 to 24,
// worked out from 2 to 28. Only the result is copied back, as the margin lacks some of its
// sources.
void SplatterCompositor::blurLines(std::size_t boxWidth, const Area& changed) {
    const int reach = blurPasses_ * int(boxWidth - 1);
    const Area result = grown(changed, reach);
    // Every pixel of the result sees all it gathers from within the work area.
    const Area work = grown(result, reach);
    if (work.empty()) return;
    display::BitmapData part(work.right - work.left, work.bottom - work.top, true, 0);
    part.copyPixels(*lines_.front().coverage,
                    {double(work.left), double(work.top), double(part.width()), double(part.height())},
                    {0, 0});
    const double blur = double(boxWidth);
    part.applyFilter(display::BlurFilter{blur, blur, blurPasses_});
    lines_[boxWidth - 1].coverage->copyPixels(
        part,
        {double(result.left - work.left), double(result.top - work.top), double(result.right - result.left),
         double(result.bottom - result.top)},
        {double(result.left), double(result.top)});
}

void SplatterCompositor::wake(const Area& area, Marks& marks) {
    const std::uint32_t* coverage = marks.coverage->premultipliedPixels();
    marks.live.back().bounds = marks.live.back().bounds.united(area);
    auto& bucket = marks.live.back().pixels;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::size_t index = std::size_t(y) * std::size_t(width_) + std::size_t(x);
            // A live pixel stays in its older bucket: in two buckets it would be composited twice
            // per render.
            if (!coverage[index] || marks.isLive[index]) continue;
            marks.isLive[index] = 1;
            bucket.push_back(std::uint32_t(index));
        }
    }
}

void SplatterCompositor::composite(display::BitmapData& drawing, Marks& marks) {
    for (Bucket& bucket : marks.live) {
        ++bucket.pending;
        if (catchesUpAt(marks.renders, rendersPerCatchUp(marks.renders - bucket.born)))
            catchUp(drawing, marks, bucket);
    }
    reportWritten(drawing);
}

void SplatterCompositor::catchUp(display::BitmapData& drawing, Marks& marks, Bucket& bucket) {
    if (!bucket.pending) return;
    std::uint32_t* pixels = drawing.premultipliedPixels();
    const std::uint32_t* coverage = marks.coverage->premultipliedPixels();
    auto& live = bucket.pixels;
    for (std::size_t i = 0; i < live.size();) {
        const std::uint32_t index = live[i];
        const std::uint32_t mark = coverage[index];
        std::uint32_t target = pixels[index];
        for (std::uint32_t render = 0; render < bucket.pending; ++render) target = over(mark, target);
        if (target != pixels[index]) {
            pixels[index] = target;
            noteChanged(index);
        }
        if (over(mark, target) == target) {
            marks.isLive[index] = 0;
            live[i] = live.back();
            live.pop_back();
        } else {
            ++i;
        }
    }
    bucket.pending = 0;
}

// A drop at 10.5 with radius 2 spans 8.5 to 12.5, which rounds out to 8 and 13 and grows to 7 and
// 14, clipped to the drawing.
SplatterCompositor::Area SplatterCompositor::within(double left, double top, double right,
                                                    double bottom) const {
    // The edge pixels a shape touches only in part are covered too.
    return grown({int(std::floor(left)), int(std::floor(top)), int(std::ceil(right)), int(std::ceil(bottom))},
                 1);
}

SplatterCompositor::Area SplatterCompositor::grown(const Area& area, int by) const {
    if (area.empty()) return {};
    Area out{std::max(0, area.left - by), std::max(0, area.top - by), std::min(width_, area.right + by),
             std::min(height_, area.bottom + by)};
    if (out.empty()) return {};
    return out;
}

void SplatterCompositor::touch(const Area& area) { touched_ = touched_.united(area); }

void SplatterCompositor::noteChanged(std::uint32_t index) {
    const int y = int(index / std::uint32_t(width_));
    const int x = int(index) - y * width_;
    const std::uint32_t tile = std::uint32_t((y / TileSide) * tilesAcross_ + x / TileSide);
    Area& changed = changedInTile_[tile];
    if (changed.empty()) {
        changedTiles_.push_back(tile);
        changed = {x, y, x + 1, y + 1};
        return;
    }
    changed.left = std::min(changed.left, x);
    changed.right = std::max(changed.right, x + 1);
    changed.top = std::min(changed.top, y);
    changed.bottom = std::max(changed.bottom, y + 1);
}

void SplatterCompositor::reportWritten(display::BitmapData& drawing) {
    if (changedTiles_.empty()) return;
    std::vector<std::pair<std::uint32_t, Area>> tiles;
    tiles.reserve(changedTiles_.size());
    for (std::uint32_t tile : changedTiles_) {
        tiles.emplace_back(tile, changedInTile_[tile]);
        changedInTile_[tile] = {};
    }
    changedTiles_.clear();
    // A wide splash changes pixels in many tiles: tiles are taken two by two across and down as
    // one until few are left, since each rectangle the stage draws again costs a walk of its tree.
    int across = tilesAcross_;
    while (tiles.size() > MostTilesReported) {
        const int coarserAcross = (across + 1) / 2;
        std::map<std::uint32_t, Area> coarser;
        for (const auto& [tile, area] : tiles) {
            const int x = int(tile) % across, y = int(tile) / across;
            Area& joined = coarser[std::uint32_t((y / 2) * coarserAcross + x / 2)];
            joined = joined.united(area);
        }
        tiles.assign(coarser.begin(), coarser.end());
        across = coarserAcross;
    }
    std::vector<display::Rect> parts;
    parts.reserve(tiles.size());
    for (const auto& [tile, changed] : tiles)
        parts.push_back({double(changed.left), double(changed.top), double(changed.right - changed.left),
                         double(changed.bottom - changed.top)});
    drawing.markChanged(parts);
}

}  // namespace smudge
