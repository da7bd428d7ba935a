#pragma once

#include "smudge/canvas/model/business/ShapeSpec.h"
#include "smudge/canvas/model/business/Snapshot.h"
#include "display/FitArea.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace smudge {

// A saved canvas of placed shapes (the Collage and Bloom modes).
class ShapeCanvasSnapshot final : public Snapshot {
public:
    ShapeCanvasSnapshot() = default;

    void fields(RecordFields& fields) override;
    // "BloomScreen" for a picture of flowers, else "CollageScreen".
    std::string painterScreen() const override;

    std::int32_t backgroundColor = -1;  // 0xRRGGBB of the plain background layer; -1: never changed
    std::vector<std::shared_ptr<ShapeSpec>> shapes;  // bottom-most first
    // The size of the canvas the shapes stood on, so that a screen of another size can place
    // them; NaN in records from before it was kept, which open as saved.
    double canvasWidth = ShapeSpec::Unset;
    double canvasHeight = ShapeSpec::Unset;
    // Where the Bloom painting lay on that canvas (the scale and place of its origin), so that the
    // flowers come back against it wherever it lay; NaN in Collage records and in records from
    // before it was kept, whose painting covered the canvas as a new picture's does.
    double paintingScale = ShapeSpec::Unset;
    double paintingX = ShapeSpec::Unset;
    double paintingY = ShapeSpec::Unset;

    void setPainting(const display::FitArea::Placement& placement) {
        paintingScale = placement.scaleX;
        paintingX = placement.x;
        paintingY = placement.y;
    }
};

}  // namespace smudge
