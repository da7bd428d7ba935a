#pragma once

#include "kestrel/navigation/ViewScreen.h"
#include "smudge/Constants.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace display {
class DisplayObject;
class FitArea;
class Sprite;
}  // namespace display

namespace gestures {
class PanGesture;
class SwipeGesture;
class TapGesture;
}  // namespace gestures

namespace kestrel {
class IDialogService;
}

namespace smudge {

class GalleryItem;
class IStorage;
class PictureForAdults;
class PictureUnsharing;
class ITrackerService;
class OptionsDialog;
class PageIndicator;

// Every saved picture as a thumbnail, newest first, in pages of four by three that the child
// swipes or drags sideways. A tapped thumbnail offers its picture: open it again in its painter
// screen, give it a new name, delete it or share it.
//
// The screen is built from the stored list at every create, so it always starts on the first
// page with what is stored.
class GalleryScreen final : public kestrel::ViewScreen {
public:
    static constexpr std::int32_t SlotsPerPage = Constants::GalleryColumns * Constants::GalleryRows;
    static constexpr double PageTurnSeconds = 0.4;

    // The home screen and the painter screens open the gallery.
    static void registerScreen();

    // A painter screen gives its face as the back item, which returns to it.
    explicit GalleryScreen(std::shared_ptr<display::DisplayObject> backItemAsset = nullptr);

    std::string trackingName() const override { return "Galería"; }
    void create() override;
    void dispose() override;

    std::int32_t currentPage() const { return currentPage_; }
    std::int32_t pageCount() const { return pageCount_; }
    // Every slot of every page, in slot order; emptied slots at the end. Only the pages near the
    // one shown have their slots built: the others' are null.
    const std::vector<std::shared_ptr<GalleryItem>>& items() const { return items_; }
    // Null while there is a single page.
    const std::shared_ptr<PageIndicator>& pageIndicator() const { return pageIndicator_; }
    const std::shared_ptr<display::Sprite>& pageContainer() const { return pages_; }

protected:
    void onNavigationToolbarAction(const std::string& itemId) override;

private:
    static std::int32_t pagesFor(std::size_t pictures);

    // Slots are built and thumbnails read for the page shown and its neighbours only; pages
    // further away let theirs go, so the gallery costs the same with thousands of pictures as
    // with a few.
    void buildAroundCurrentPage();
    // A damaged entry left out when reached shortens the list: the pages follow.
    void followPageCount();
    void buildSlot(std::size_t k);
    void tearDownSlot(std::size_t k);
    void placeSlot(std::size_t k);
    void startPaging();
    void stopPaging();
    void showPageIndicator();

    void onPanBegan();
    void onPanChanged();
    void onPanEnded();
    void onSwipe();
    // +1 the next page, -1 the previous one, 0 back to the page shown.
    void turnPage(int direction);

    void onItemTapped(const std::shared_ptr<GalleryItem>& item);
    void onOptionSelected(const std::string& option, const std::string& nameText);
    // False when a new name could not be stored: the old one stays and the adult is told.
    bool changeName(const std::string& name);
    void showProblem(const std::string& message);
    void openPicture();
    // "¿Borramos este cuadro?": the picture goes only after "Sí".
    void askBeforeDeleting();
    void deletePicture();
    void closeOptions();

    std::shared_ptr<display::DisplayObject> backItemAsset_;  // kept for every create
    std::shared_ptr<kestrel::IDialogService> dialogService_;
    std::shared_ptr<IStorage> storage_;
    std::shared_ptr<ITrackerService> tracker_;

    std::shared_ptr<display::FitArea> background_;
    std::shared_ptr<display::Sprite> pages_;
    std::unique_ptr<SnapshotSummaryList> summaries_;
    std::vector<std::shared_ptr<GalleryItem>> items_;
    std::unordered_map<const GalleryItem*, std::shared_ptr<gestures::TapGesture>>
        taps_;  // built slots with a picture
    std::shared_ptr<gestures::PanGesture> pan_;
    std::shared_ptr<gestures::SwipeGesture> swipe_;
    std::shared_ptr<PageIndicator> pageIndicator_;
    std::shared_ptr<GalleryItem> selectedItem_;
    std::weak_ptr<OptionsDialog> options_;         // the dialog service holds it while it is open
    std::shared_ptr<PictureForAdults> forAdults_;  // made when an adult first asks for it
    std::shared_ptr<PictureUnsharing> unsharing_;  // made when an adult first asks for it
    std::int32_t currentPage_ = 0;
    std::int32_t pageCount_ = 1;
    bool dragging_ = false;
    double panStartX_ = 0;
    // A swipe seen while a pan moves the pages: it turns the page when the finger is lifted, so
    // one drag turns one page at most.
    int swipeDirection_ = 0;
    bool dragTurned_ = false;  // whether the last pan, once ended, turned a page
};

}  // namespace smudge
