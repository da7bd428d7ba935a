#pragma once

#include "display/Sprite.h"
#include "kestrel/IDisposable.h"

#include <memory>

namespace smudge {

class Subset;

// The layer of a painter screen that shows at most one palette, beside the tool column with its
// arrow level with the tool that opened it.
class SubsetLayout final : public display::Sprite, public kestrel::IDisposable {
public:
    // Measures itself from the device profile, once.
    SubsetLayout();

    // Opens the palette, closing the one that is open. When the open palette shows the same clip
    // class (its tool was tapped again), it only closes it and releases the new one.
    void showSubset(std::shared_ptr<Subset> subset);
    // Closes the open palette; the layout stays usable.
    void dispose() override;

    const std::shared_ptr<Subset>& current() const { return current_; }

    // Device pixels.
    double margin() const { return margin_; }
    double horizontalPadding() const { return horizontalPadding_; }
    double verticalPadding() const { return verticalPadding_; }
    double top() const { return top_; }
    std::int32_t totalHeight() const { return totalHeight_; }
    double left() const { return left_; }

private:
    void closeCurrent();
    void place(Subset& subset);

    double margin_;
    double horizontalPadding_;
    double verticalPadding_;
    double top_;
    std::int32_t totalHeight_;
    double left_;
    std::shared_ptr<Subset> current_;
};

}  // namespace smudge
