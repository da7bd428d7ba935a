#pragma once

#include <QImage>

#include <cstddef>
#include <list>
#include <memory>
#include <vector>

namespace display {

// The memory that the rasters the display tree keeps between frames (drawings rasterised at
// their scale, objects cached as bitmaps) may take, all of them together. When a new raster does
// not fit, the ones drawn longest ago are dropped; their owners rasterise again when they are
// next drawn. The pixel buffers of BitmapData are pictures, not caches, and do not count.
class RasterBudget final {
public:
    // 32 MB on a 1024 x 768 screen, in proportion to the screen's area.
    static std::size_t forScreen(int width, int height);
    // The one budget of the display tree; the stage sizes it to the screen.
    static RasterBudget& shared();

    explicit RasterBudget(std::size_t limit);
    ~RasterBudget();
    RasterBudget(const RasterBudget&) = delete;
    RasterBudget& operator=(const RasterBudget&) = delete;

    std::size_t limit() const { return limit_; }
    // Drops at once what no longer fits.
    void setLimit(std::size_t bytes);
    std::size_t used() const { return used_; }

    // Rasters that an object leaving the stage may share with others (a clip's next frame showing
    // the same drawing as its last): held until the stage's next frame has been drawn, which
    // takes up those still drawn and gives the rest back.
    void holdUntilDrawn(std::shared_ptr<const void> rasters);
    void drawn();

    // One kept raster, held by the object it belongs to. The budget may empty it between draws.
    class Slot {
    public:
        explicit Slot(RasterBudget& budget = shared());
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;

        bool empty() const { return image_.isNull(); }
        const QImage& image() const { return image_; }
        // Keeps the image, dropping the rasters drawn longest ago to make room; an image larger
        // than the whole budget is not kept (false) and the slot is left empty.
        bool keep(QImage image);
        // The raster has just been drawn: it is the last to be dropped.
        void touch();
        void clear();

    private:
        friend class RasterBudget;
        RasterBudget* budget_;
        QImage image_;
        std::list<Slot*>::iterator place_;
    };

private:
    void link(Slot& slot);
    void unlink(Slot& slot);
    void makeRoom(std::size_t bytes);

    std::size_t limit_;
    std::size_t used_ = 0;
    std::list<Slot*> order_;  // the slots holding a raster, drawn longest ago first
    std::vector<std::shared_ptr<const void>> parting_;
};

}  // namespace display
