#pragma once

#include "display/DisplayObject.h"
#include "display/Event.h"
#include "display/Geometry.h"
#include "signals/Signal.h"
#include "smudge/canvas/AbstractDrawingLayer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace motion {
class Timer;
}

namespace smudge {

// The tools of free drawing on blank paper.
enum class FreeTool { Crayon, Pen, Brush, Eraser, Fill, Stamp };

// The drawing layer of free drawing: a crayon (grainy, a little uneven), a felt pen (flat and
// even), a paint brush (soft rim; a second coat over the first darkens it) and an eraser, each in
// three sizes; a fill of the area under a tap; and stamps of the app's own pictures, placed by a
// tap and growing while the finger stays down. Every move paints only the piece of line it adds,
// so a long stroke costs as much at its end as at its start.
class FreeLayer final : public AbstractDrawingLayer {
public:
    static constexpr int SizeCount = 3;
    // A stamp's longer side, in canvas units: at a tap, and at most however long it is held.
    static constexpr double SmallestStamp = 60;
    static constexpr double LargestStamp = 320;
    static constexpr double StampGrowthPerSecond = 160;

    // The paper the drawing lies on: erasing shows it again, and a fill sees the drawing over it.
    explicit FreeLayer(std::uint32_t paperRgb = 0xFFFFFF);
    ~FreeLayer() override;

    // The page draws at once, in the first colour.
    void init() override;
    void dispose() override;

    static constexpr std::uint32_t FirstColor = 0x222222;

    // The width of a line of `tool` in `size` (0 to 2), in canvas units.
    static double lineWidth(FreeTool tool, int size);
    // The longer side of a stamp held down for `heldMs`.
    static double stampSize(double heldMs);

    FreeTool tool() const { return tool_; }
    void setTool(FreeTool tool);
    // Of the tool in hand from now on; each line tool keeps its own.
    int size(FreeTool tool) const;
    void setSize(FreeTool tool, int size);
    // The picture that stamping places, drawn centred on its own bounds; null for none.
    void setStamp(std::shared_ptr<display::DisplayObject> stamp);
    const std::shared_ptr<display::DisplayObject>& stamp() const { return stamp_; }

    // What a move, a fill or a stamp changed, in the drawing's pixels.
    signals::Signal<display::Rect> painted;

protected:
    void startBrush(display::PointerEvent& press) override;
    void stopBrush(display::PointerEvent* release) override;

private:
    // Paints the piece of line from the last point to `to`.
    void lineTo(display::Point to);
    void startStamp(display::Point at);
    void growStamp();
    void placeStamp();
    void endStroke();
    display::Point onDrawing(const display::PointerEvent& event) const;

    std::uint32_t paperRgb_;
    FreeTool tool_ = FreeTool::Crayon;
    int sizes_[4] = {1, 1, 1, 1};  // of the crayon, pen, brush and eraser
    std::shared_ptr<display::DisplayObject> stamp_;

    // The stroke under way: the drawing as it was, and how strongly each pixel is covered so
    // far, so that a line crossing itself within one stroke is no darker there.
    std::vector<std::uint32_t> before_;
    std::vector<std::uint8_t> coverage_;
    std::optional<display::Point> last_;
    double jitter_ = 1;  // the crayon's width wanders a little along a stroke
    display::ListenerId moveListener_ = 0;

    // The stamp under the finger, shown above the drawing until it is placed.
    std::shared_ptr<display::DisplayObject> preview_;
    std::unique_ptr<motion::Timer> growTimer_;
    display::Point stampAt_{};
    double stampPressedAt_ = 0;
};

}  // namespace smudge
