#include "smudge/controls/PageIndicator.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "kestrel/Kestrel.h"

namespace smudge {

PageIndicator::PageIndicator(std::int32_t pageCount, double gap) {
    auto library = kestrel::Kestrel::locator()->GetService<assets::Library>();
    for (std::int32_t i = 0; i < pageCount; ++i) {
        auto dot = library->createClip("PageIndicatorCircle");
        dot->setX(double(i) * (gap + dot->width()));
        addChild(dot);
        dots_.push_back(dot);
    }
    setPage(0);
}

void PageIndicator::setPage(std::int32_t page) {
    page_ = page;
    for (std::size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setAlpha(std::int32_t(i) == page ? CurrentAlpha : OtherAlpha);
}

}  // namespace smudge
