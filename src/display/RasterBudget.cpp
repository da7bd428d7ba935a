/*
 * Keeps cached images within a byte limit by dropping the least recently drawn. Slots holding an
 * image are linked in a list, oldest first, and used_ is the sum of their sizes, so linking and
 * unlinking must always match an image's arrival and departure.
 */
#include "display/RasterBudget.h"

namespace display {
namespace {

constexpr std::size_t DesignBytes = 32u << 20;
constexpr double DesignArea = 1024.0 * 768.0;

std::size_t bytesOf(const QImage& image) { return static_cast<std::size_t>(image.sizeInBytes()); }

}  // namespace

std::size_t RasterBudget::forScreen(int width, int height) {
    // A 2048 x 1536 screen has four times the design area and gets 128 MB.
    return static_cast<std::size_t>(DesignBytes * (double(width) * double(height) / DesignArea));
}

RasterBudget& RasterBudget::shared() {
    static RasterBudget budget(forScreen(1024, 768));
    return budget;
}

RasterBudget::RasterBudget(std::size_t limit) : limit_(limit) {}

RasterBudget::~RasterBudget() {
    // Slots that outlive their budget keep their images but no longer count anywhere.
    for (Slot* slot : order_) slot->budget_ = nullptr;
}

void RasterBudget::setLimit(std::size_t bytes) {
    limit_ = bytes;
    makeRoom(0);
}

void RasterBudget::link(Slot& slot) {
    slot.place_ = order_.insert(order_.end(), &slot);
    used_ += bytesOf(slot.image_);
}

void RasterBudget::unlink(Slot& slot) {
    // Must run while the slot still has its image, whose size is subtracted below.
    order_.erase(slot.place_);
    used_ -= bytesOf(slot.image_);
}

void RasterBudget::makeRoom(std::size_t bytes) {
    // With a limit of 100, 90 used and 30 wanted, slots are dropped until at most 70 are used.
    while (!order_.empty() && used_ + bytes > limit_) {
        Slot* oldest = order_.front();
        unlink(*oldest);
        oldest->image_ = QImage();
    }
}

RasterBudget::Slot::Slot(RasterBudget& budget) : budget_(&budget) {}

RasterBudget::Slot::~Slot() { clear(); }

bool RasterBudget::Slot::keep(QImage image) {
    // The old image goes first, so it neither counts against the new one nor leaves the slot
    // linked twice.
    clear();
    if (!budget_ || image.isNull() || bytesOf(image) > budget_->limit_) return false;
    budget_->makeRoom(bytesOf(image));
    image_ = std::move(image);
    budget_->link(*this);
    return true;
}

void RasterBudget::holdUntilDrawn(std::shared_ptr<const void> rasters) {
    if (rasters) parting_.push_back(std::move(rasters));
}

void RasterBudget::drawn() { parting_.clear(); }

void RasterBudget::Slot::touch() {
    if (!budget_ || empty()) return;
    // Splicing moves the node itself, so place_ stays valid.
    budget_->order_.splice(budget_->order_.end(), budget_->order_, place_);
}

void RasterBudget::Slot::clear() {
    if (empty()) return;
    if (budget_) budget_->unlink(*this);
    image_ = QImage();
}

}  // namespace display
