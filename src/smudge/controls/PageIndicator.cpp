/*
 * Lays out at most MaxDots dots in a row and lights the one that stands for the current page.
 */
#include "smudge/controls/PageIndicator.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "kestrel/Kestrel.h"

#include <algorithm>

namespace smudge {

PageIndicator::PageIndicator(std::int32_t pageCount, double gap) : pageCount_(std::max(0, pageCount)) {
    auto library = kestrel::Kestrel::locator()->GetService<assets::Library>();
    for (std::int32_t i = 0; i < std::min(pageCount_, MaxDots); ++i) {
        auto dot = library->createClip("PageIndicatorCircle");
        dot->setX(double(i) * (gap + dot->width()));
        addChild(dot);
        dots_.push_back(dot);
    }
    setPage(0);
}

void PageIndicator::setPage(std::int32_t page) {
    page_ = page;
    // With 20 pages and 15 dots, page 10 gives 10 - 7 = 3, so dot 7 is lit; page 19 gives 12, held
    // to 5, and lights the last dot.
    const auto dots = std::int32_t(dots_.size());
    // The current page's dot in the middle of the row, except near either end.
    firstShown_ = std::clamp(page - dots / 2, 0, std::max(0, pageCount_ - dots));
    for (std::int32_t i = 0; i < dots; ++i)
        dots_[std::size_t(i)]->setAlpha(firstShown_ + i == page ? CurrentAlpha : OtherAlpha);
}

}  // namespace smudge
