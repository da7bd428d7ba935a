#pragma once

#include "smudge/canvas/model/IStep.h"

#include <cstdint>
#include <memory>

namespace smudge {

class BackgroundLayer;

// A change of the background colour; undoing it fades back to the colour before, which may be
// the unset marker 0xFFFFFFFF, and bringing it again fades to the colour chosen.
class BackgroundStep final : public IStep {
public:
    BackgroundStep(const std::shared_ptr<BackgroundLayer>& layer, std::uint32_t oldColor,
                   std::uint32_t newColor)
        : layer_(layer), oldColor_(oldColor), newColor_(newColor) {}

    IStep& back() override;
    IStep& forward() override;
    void dispose() override { layer_.reset(); }

    std::uint32_t oldColor() const { return oldColor_; }

private:
    std::weak_ptr<BackgroundLayer> layer_;
    std::uint32_t oldColor_;
    std::uint32_t newColor_;
};

}  // namespace smudge
