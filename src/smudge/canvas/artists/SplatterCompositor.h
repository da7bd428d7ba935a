#pragma once

#include "display/BitmapData.h"
#include "smudge/canvas/artists/SplatterDrops.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace display {
class Shape;
}

namespace smudge {

// Paints a Splatter stroke as if all of it were composited over the drawing again on every move
// (its lines) and every tick (its drops): each render darkens a mark's soft rim a little more,
// until faint specks of spray have become dots and the lines' blurred edges have hardened. That
// is the look of the brush. Instead of rendering the whole stroke again, it keeps the stroke's
// coverage of each kind and composites it again only on the pixels a render still changes; a
// pixel leaves that set once another render would leave it as it is, or at the latest after a
// fixed number of renders. So a render costs what its new marks cover and what the last renders'
// marks still harden, however long the stroke.
class SplatterCompositor final {
public:
    // Lines are blurred by at most `maxBlur`, through `blurPasses` passes of a box.
    SplatterCompositor(double maxBlur, int blurPasses);

    // A new stroke over a drawing of this size: the last stroke's marks are forgotten.
    void begin(int width, int height);
    // Nothing of the stroke is composited again; the renders still owed to the drawing, if given,
    // are made up.
    void end(display::BitmapData* drawing);
    // Releases the buffers.
    void dispose();

    // The batch joins the stroke's drops, then every drop of the stroke is composited once more.
    void addDrops(display::BitmapData& drawing, const std::vector<SplatterDrops::Drop>& batch,
                  std::uint32_t color);
    // The segment, if any, joins the stroke's lines, then the lines are composited once more,
    // blurred by `blur`.
    void addLine(display::BitmapData& drawing, const display::Shape* segment, double blur);

private:
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
        bool empty() const { return right <= left || bottom <= top; }
        Area united(const Area& other) const {
            if (other.empty()) return *this;
            if (empty()) return other;
            return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                    std::max(bottom, other.bottom)};
        }
    };
    // Marks of one kind and the pixels on which compositing them again still changes something,
    // in one bucket per render since they were woken: the oldest bucket is let go after
    // `RendersKept` renders, so however a stroke goes, what is composited again stays bounded.
    struct Bucket {
        std::vector<std::uint32_t> pixels;  // indices in the drawing, row after row
        std::uint32_t pending = 0;          // renders not yet composited
        std::uint32_t born = 0;             // the render that woke them
        Area bounds;                        // around every pixel it woke
    };
    struct Marks {
        std::unique_ptr<display::BitmapData> coverage;
        std::vector<std::uint8_t> isLive;
        std::deque<Bucket> live;
        std::uint32_t renders = 0;
    };

    void forget();
    // A render of `marks`: a new bucket for the pixels woken now, and the oldest one let go.
    void nextRender(display::BitmapData& drawing, Marks& marks);
    // Whether every pixel of `area` is fully covered.
    bool covered(const display::BitmapData& coverage, const Area& area) const;
    // The pixels of `area` that `marks` cover join their live ones, in the newest bucket.
    void wake(const Area& area, Marks& marks);
    // One more render of `marks` over the drawing: the young buckets are composited at once, the
    // old ones a few renders at a time.
    void composite(display::BitmapData& drawing, Marks& marks);
    // Tells the drawing which pixels the catch-ups since the last call changed, a tile at a time:
    // the rectangle around all of them would be a whole splash, most of which is left as it was.
    void reportWritten(display::BitmapData& drawing);
    // The pixel at `index` of the drawing changed.
    void noteChanged(std::uint32_t index);
    // Composites the renders the bucket is owed; the pixels that another render would leave as
    // they are, leave.
    void catchUp(display::BitmapData& drawing, Marks& marks, Bucket& bucket);
    // The lines' coverage blurred by a box `boxWidth` wide, worked out again over `changed`.
    void blurLines(std::size_t boxWidth, const Area& changed);
    Area within(double left, double top, double right, double bottom) const;
    Area grown(const Area& area, int by) const;
    void touch(const Area& area);

    int blurPasses_;
    std::size_t widestBox_;
    int width_ = 0, height_ = 0;
    Marks drops_;
    // The lines blurred by a box 1 (not blurred), 2, ... pixels wide.
    std::vector<Marks> lines_;
    std::vector<Marks*> all();
    Area touched_;  // by the marks of the stroke
    // The pixels changed in each tile of the drawing since it was last told, and the tiles holding any.
    std::vector<Area> changedInTile_;
    std::vector<std::uint32_t> changedTiles_;
    int tilesAcross_ = 0;
};

}  // namespace smudge
