#pragma once

#include "smudge/canvas/model/IStep.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace display {
class MovieClip;
}

namespace smudge {

class AbstractShapeLayer;

// Shapes deleted together; undoing it puts each back at the index it had in the layer, so the
// stacking order returns, and makes them selectable and draggable again; bringing it again
// deletes them once more.
class ShapeDeleteStep final : public IStep {
public:
    using Indexes = std::map<std::weak_ptr<display::MovieClip>, std::int32_t,
                             std::owner_less<std::weak_ptr<display::MovieClip>>>;

    // `shapes` in the order they had been selected; `indexes` as they stood before the deletion.
    ShapeDeleteStep(const std::shared_ptr<AbstractShapeLayer>& layer,
                    std::vector<std::shared_ptr<display::MovieClip>> shapes, Indexes indexes)
        : layer_(layer), shapes_(std::move(shapes)), indexes_(std::move(indexes)) {}

    IStep& back() override;
    IStep& forward() override;
    void dispose() override;

    const std::vector<std::shared_ptr<display::MovieClip>>& shapes() const { return shapes_; }

private:
    std::weak_ptr<AbstractShapeLayer> layer_;
    std::vector<std::shared_ptr<display::MovieClip>> shapes_;
    Indexes indexes_;
};

}  // namespace smudge
