#pragma once

#include "display/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace display {
class MovieClip;
}

namespace smudge {

// The row of page dots under the gallery: one dot per page, the current page's dot bright and
// the others faint. It starts on the first page. With more pages than fit on the screen, the dots
// stand for a window of pages around the current one, which moves with it.
class PageIndicator final : public display::Sprite {
public:
    static constexpr double CurrentAlpha = 1;
    static constexpr double OtherAlpha = 0.4;
    static constexpr std::int32_t MaxDots = 15;

    // gap: between two dots, in the indicator's own units.
    explicit PageIndicator(std::int32_t pageCount, double gap = 12);

    std::int32_t pageCount() const { return pageCount_; }
    std::int32_t page() const { return page_; }
    // The page the first dot stands for.
    std::int32_t firstShownPage() const { return firstShown_; }
    // From 0; a page beyond the dots lights none of them.
    void setPage(std::int32_t page);

private:
    std::vector<std::shared_ptr<display::MovieClip>> dots_;
    std::int32_t pageCount_;
    std::int32_t page_ = 0;
    std::int32_t firstShown_ = 0;
};

}  // namespace smudge
