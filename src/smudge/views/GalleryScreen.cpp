/*
 * Shows the saved pictures as pages of thumbnails and lets the user open, rename, share, print or
 * delete one. The list in summaries_ decides the number of pages, and items_ holds one entry per
 * slot, built or null, with k / SlotsPerPage giving its page. Drags and swipes both end in
 * turnPage, which moves the pages_ container and then builds the slots around the new page. A tap
 * stores selectedItem_ and opens an options dialog, and the chosen action works on that selection.
 * Deleting shifts the later items up one slot, so positions are computed from the slot index
 * again.
 */
#include "smudge/views/GalleryScreen.h"

#include "assets/Library.h"
#include "display/FitArea.h"
#include "display/Sprite.h"
#include "gestures/PanGesture.h"
#include "gestures/SwipeGesture.h"
#include "gestures/TapGesture.h"
#include "host/UserFolders.h"
#include "kestrel/Device.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/utils/Log.h"
#include "motion/Juggler.h"
#include "smudge/Constants.h"
#include "smudge/canvas/SnapshotManager.h"
#include "smudge/canvas/model/business/SnapshotDeletion.h"
#include "smudge/canvas/model/business/SnapshotSummary.h"
#include "smudge/canvas/model/business/SnapshotSummaryList.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/controls/DeleteQuestionDialog.h"
#include "smudge/controls/GalleryItem.h"
#include "smudge/controls/OptionsDialog.h"
#include "smudge/controls/PageIndicator.h"
#include "smudge/controls/ProblemDialog.h"
#include "smudge/services/IShareService.h"
#include "smudge/services/IStorage.h"
#include "smudge/services/ITrackerService.h"
#include "smudge/services/PictureForAdults.h"
#include "smudge/services/PictureUnsharing.h"
#include "smudge/views/HomeScreen.h"
#include "smudge/views/ScreenRegistry.h"
#include "text/Translation.h"

#include <algorithm>
#include <cmath>

namespace smudge {
namespace {

constexpr const char* HomeAction = "home";
constexpr const char* BackAction = "back";

constexpr const char* TrackingCategory = "Gallery";
constexpr const char* ChangeNameEvent = "Change picture name";
constexpr const char* OpenEvent = "Open picture from gallery";
constexpr const char* DeleteEvent = "Delete picture";
constexpr const char* DeleteSound = "delete";
constexpr double QuestionHeightPercent = 0.5;  // the picture shows large enough to be known

constexpr double OptionsBackgroundAlpha = 0.4;
constexpr double OptionsHeightPercent = 0.58;  // every button at least 48 design pixels tall
// A pan follows the same drag: only a quick flick counts as a swipe.
constexpr double SwipeVelocityFactor = 4;
constexpr std::int32_t LoadedPageReach = 1;  // pages either side of the one shown whose thumbnails are read
constexpr double IndicatorGap = 12;          // design pixels between the dots
constexpr double IndicatorBottom = 32;       // design pixels from the bottom of the screen

}  // namespace

// Puts a factory in the registry under the gallery's name, so other screens open it by name
// without including this class. The back item travels in the arguments; when it is null the
// gallery gets no back button.
void GalleryScreen::registerScreen() {
    ScreenRegistry::add(ScreenRegistry::GalleryScreen,
                        [](kestrel::INavigator& navigator, const ScreenRegistry::Arguments& arguments) {
                            navigator.push<GalleryScreen>(arguments.backItem);
                        });
}

GalleryScreen::GalleryScreen(std::shared_ptr<display::DisplayObject> backItemAsset)
    : backItemAsset_(std::move(backItemAsset)) {}

// Rounds up, and never goes below one page, so an empty gallery still has a page of empty slots.
// With twelve slots a page, 0 pictures give 11 / 12 = 0, raised to 1; 12 give 23 / 12 = 1; 13 give
// 24 / 12 = 2.
std::int32_t GalleryScreen::pagesFor(std::size_t pictures) {
    return std::max<std::int32_t>(1, std::int32_t((pictures + SlotsPerPage - 1) / SlotsPerPage));
}

void GalleryScreen::create() {
    ViewScreen::create();
    dialogService_ = GetService<kestrel::IDialogService>();
    storage_ = GetService<IStorage>();
    tracker_ = GetService<ITrackerService>();
    // The same object can be created again after dispose, so the paging state is reset here and
    // not left to the member initialisers.
    currentPage_ = 0;
    dragging_ = false;
    dragTurned_ = false;
    panStartX_ = 0;
    swipeDirection_ = 0;

    auto library = GetService<assets::Library>();
    navigationToolbar()
        ->setBackground(library->create("NavigationToolbarBackground"))
        .addToLeft(library->create("HomeButton"), HomeAction);
    if (backItemAsset_) navigationToolbar()->addToRight(backItemAsset_, BackAction);

    background_ = std::make_shared<display::FitArea>(kestrel::Device::contentSize());
    background_->setFillColor(Constants::CollageColor);
    addChild(background_);

    summaries_ = std::make_unique<SnapshotSummaryList>(*storage_);
    // Reads the first two pages, 24 entries at twelve a page, before anything is counted. Damaged
    // entries among them have then left the list when pageCount_ and items_ are sized.
    summaries_->readUpTo(std::size_t(LoadedPageReach + 1) * SlotsPerPage);
    pageCount_ = pagesFor(summaries_->size());
    pages_ = std::make_shared<display::Sprite>();
    // Every slot starts as null, which buildAroundCurrentPage takes to mean not built yet.
    items_.assign(std::size_t(pageCount_) * SlotsPerPage, nullptr);
    addChild(pages_);
    buildAroundCurrentPage();
    // A single page gets no gestures and no dots, so pan_, swipe_ and pageIndicator_ stay null.
    if (pageCount_ >= 2) startPaging();
}

// Brings the slots in line with currentPage_, which must be set first. On page 5 the list is read
// up to the end of page 6, pages 4 to 6 are built and loaded, pages 3 and 7 are left as they are,
// and built slots further away are torn down. Calling it again for the same page builds nothing
// twice.
void GalleryScreen::buildAroundCurrentPage() {
    summaries_->readUpTo(std::size_t(currentPage_ + LoadedPageReach + 1) * SlotsPerPage);
    followPageCount();
    for (std::size_t k = 0; k < items_.size(); ++k) {
        const auto distance = std::abs(std::int32_t(k / SlotsPerPage) - currentPage_);
        if (distance <= LoadedPageReach) {
            if (!items_[k]) buildSlot(k);
            items_[k]->load();
        } else if (distance > LoadedPageReach + 1 && items_[k]) {
            // One page more is kept, so that turning back and forth reads nothing again.
            tearDownSlot(k);
        }
    }
}

// Compares the list with the last known count and does nothing when they agree. Only the count and
// the dots change here: items_ keeps its length.
void GalleryScreen::followPageCount() {
    const std::int32_t pages = pagesFor(summaries_->size());
    if (pages == pageCount_) return;
    pageCount_ = pages;
    if (pageCount_ < 2)
        stopPaging();
    else
        showPageIndicator();
}

// Makes the item for slot k, which must be null beforehand. Slots past the end of the list get an
// item without a summary, and those receive no tap gesture. The item is stored in items_ before
// placeSlot, which looks it up there.
void GalleryScreen::buildSlot(std::size_t k) {
    auto item = std::make_shared<GalleryItem>(k < summaries_->size() ? summaries_->at(k) : nullptr);
    if (item->summary()) {
        auto tap = std::make_shared<gestures::TapGesture>(item);
        // The callback holds the item weakly, so the subscription does not keep a removed
        // thumbnail alive.
        tap->recognized.subscribe([this, weakItem = std::weak_ptr<GalleryItem>(item)] {
            if (auto tapped = weakItem.lock()) onItemTapped(tapped);
        });
        taps_.emplace(item.get(), tap);
    }
    pages_->addChild(item);
    items_[k] = item;
    placeSlot(k);
}

// The slot must be built. Its gesture goes first, because taps_ is keyed by the item's address: an
// entry left behind could match a later item allocated at the same place, and emplace would then
// keep the old gesture.
void GalleryScreen::tearDownSlot(std::size_t k) {
    auto& item = items_[k];
    if (auto tap = taps_.find(item.get()); tap != taps_.end()) {
        tap->second->dispose();
        taps_.erase(tap);
    }
    pages_->removeChild(*item);
    item->dispose();
    // The item is a reference into items_, so this also marks the slot as not built.
    item.reset();
}

// Computes the position from the slot index alone, so it serves new slots and shifted ones alike.
// With four columns and three rows, slot 17 is on page 1 with 17 % 12 = 5, which gives column 1
// and row 1: one page width, two margins and one thumbnail from the left, and two margins and one
// thumbnail below the toolbar.
void GalleryScreen::placeSlot(std::size_t k) {
    using kestrel::Device;
    const double margin = Constants::GalleryMargin * Device::scaleFactor();
    const display::Rect thumbnail = SnapshotManager::thumbnailBounds();
    const auto page = double(k / SlotsPerPage);
    const auto column = double((k % SlotsPerPage) % Constants::GalleryColumns);
    const auto row = double((k % SlotsPerPage) / Constants::GalleryColumns);
    items_[k]->setPosition(
        page * Device::contentSize().width + margin * (column + 1) + column * thumbnail.width,
        Device::toolbarHeight() + margin * (row + 1) + row * thumbnail.height);
    // The script id follows the slot and not the picture, so it changes when an item moves up.
    items_[k]->setScriptId("slot" + std::to_string(k));
}

// Makes the pan and the swipe together; onSwipe relies on this when it asks pan_ for its state.
void GalleryScreen::startPaging() {
    auto self = shared();
    pan_ = std::make_shared<gestures::PanGesture>(self);
    pan_->setMaxTouches(1);
    pan_->began.subscribe([this] { onPanBegan(); });
    pan_->changed.subscribe([this] { onPanChanged(); });
    pan_->ended.subscribe([this] { onPanEnded(); });
    swipe_ = std::make_shared<gestures::SwipeGesture>(self);
    swipe_->setMinVelocity(gestures::SwipeGesture::DefaultMinVelocity * SwipeVelocityFactor);
    swipe_->recognized.subscribe([this] { onSwipe(); });
    showPageIndicator();
}

// Can be called when paging never started, since each member is checked before use. The drag state
// is cleared too, so no half-finished drag is carried on.
void GalleryScreen::stopPaging() {
    if (pan_) pan_->dispose();
    if (swipe_) swipe_->dispose();
    pan_.reset();
    swipe_.reset();
    dragging_ = false;
    swipeDirection_ = 0;
    if (pageIndicator_ && pageIndicator_->parent() == this) removeChild(*pageIndicator_);
    pageIndicator_.reset();
}

// Replaces the indicator instead of changing it, because the number of dots is given at
// construction. It also runs when the page count changes while the gallery is open.
void GalleryScreen::showPageIndicator() {
    using kestrel::Device;
    const double s = Device::scaleFactor();
    if (pageIndicator_ && pageIndicator_->parent() == this) removeChild(*pageIndicator_);
    pageIndicator_ = std::make_shared<PageIndicator>(pageCount_, IndicatorGap * s);
    pageIndicator_->setScale(s);
    pageIndicator_->setPosition((Device::contentSize().width - pageIndicator_->width()) / 2,
                                Device::deviceSize().height - IndicatorBottom * s);
    pageIndicator_->setPage(currentPage_);
    // Directly above the pages, so the dots stay visible over the thumbnails without covering
    // children added later.
    addChildAt(pageIndicator_, getChildIndex(*pages_) + 1);
}

void GalleryScreen::onPanBegan() {
    dragging_ = true;
    swipeDirection_ = 0;
    // A page turn may still be running; left alive, it would pull the pages against the finger.
    // The drag starts from wherever the tween had brought them.
    motion::Juggler::main().killTweensOf(pages_.get());
    panStartX_ = pages_->x();
    pages_->setX(pages_->x() + pan_->offsetX());
}

void GalleryScreen::onPanChanged() {
    // The offset is added to the current position at every event, so it counts as the movement
    // since the previous one and not since the start of the drag.
    if (dragging_) pages_->setX(pages_->x() + pan_->offsetX());
}

// Decides where a finished drag leads. Past half the width, the distance alone decides: on a width
// of 1000, a move of -600 gives +1, the next page, and +600 gives -1. At 500 or less a swipe
// remembered during the drag decides, and without one the direction is 0 and the pages slide back.
void GalleryScreen::onPanEnded() {
    if (!dragging_) return;
    dragging_ = false;
    pages_->setX(pages_->x() + pan_->offsetX());
    const double distance = pages_->x() - panStartX_;
    // Copied before it is cleared, so this swipe cannot leak into the next drag.
    const int swiped = swipeDirection_;
    swipeDirection_ = 0;
    const int direction =
        std::abs(distance) > kestrel::Device::contentSize().width / 2 ? (distance < 0 ? 1 : -1) : swiped;
    dragTurned_ = direction != 0;
    turnPage(direction);
}

void GalleryScreen::onSwipe() {
    // Recognised on the release, after the pan has ended: the drag may turn one page only.
    if (pan_->state() == gestures::GestureState::Ended && dragTurned_) return;
    // Moving the finger left brings in the page on the right, hence +1 for a negative offset.
    const int direction = swipe_->offsetX() < 0 ? 1 : -1;
    if (dragging_)
        swipeDirection_ = direction;
    else
        turnPage(direction);
}

// Clamps at both ends: a turn past the first or last page leaves currentPage_ unchanged and the
// tween brings the pages back into place.
void GalleryScreen::turnPage(int direction) {
    if (direction > 0) currentPage_ = std::min(pageCount_ - 1, currentPage_ + 1);
    if (direction < 0) currentPage_ = std::max(0, currentPage_ - 1);
    auto& juggler = motion::Juggler::main();
    juggler.killTweensOf(pages_.get());
    // Page n is shown with the container at -n widths, so page 2 on a width of 1000 rests at x =
    // -2000. The target comes from currentPage_ and not from the present x, so an interrupted turn
    // leaves no error behind.
    juggler.to(pages_, PageTurnSeconds,
               motion::TweenVars().x(-double(currentPage_) * kestrel::Device::contentSize().width));
    if (pageIndicator_) pageIndicator_->setPage(currentPage_);
    buildAroundCurrentPage();
}

// Remembers the item and wires up its dialog. Choosing an option goes to onOptionSelected, while
// the dialog's result carries the name to changeName, where a missing name counts as empty. Both
// act on selectedItem_, so it is set before the dialog is presented.
void GalleryScreen::onItemTapped(const std::shared_ptr<GalleryItem>& item) {
    if (!item->summary()) return;
    ActionSounds::play(ActionSounds::PictureTap);
    selectedItem_ = item;
    auto dialog = std::make_shared<OptionsDialog>(item->summary()->name, item->bitmapData());
    if (PictureUnsharing::isShared(*storage_, *item->summary())) dialog->offerUnsharing();
    dialog->optionSelected.subscribeOnce([this](const std::string& option, const std::string& nameText) {
        onOptionSelected(option, nameText);
    });
    dialogService_->presentDialog(dialog, 0x000000, OptionsBackgroundAlpha, true, OptionsHeightPercent, false)
        ->onResult()
        .subscribeOnce(
            [this](bool, const std::optional<std::string>& name) { changeName(name.value_or("")); });
    dialog->onClose().subscribeOnce([this] { options_.reset(); });
    // Held weakly, so closeOptions can tell an open dialog from one already gone.
    options_ = dialog;
}

void GalleryScreen::onOptionSelected(const std::string& option, const std::string& nameText) {
    if (!selectedItem_ || !selectedItem_->summary()) return;
    if (option == OptionsDialog::OpenOption) {
        openPicture();
    } else if (option == OptionsDialog::DeleteOption) {
        askBeforeDeleting();
    } else if (option == OptionsDialog::ShareOption) {
        // Sharing uploads the name as it stands in the field, so it is kept first.
        if (changeName(nameText)) GetService<IShareService>()->shareSnapshot(selectedItem_->summary());
    } else if (option == OptionsDialog::PrintOption) {
        if (!forAdults_)
            forAdults_ =
                std::make_shared<PictureForAdults>(dialogService_, storage_, host::UserFolders::pictures());
        forAdults_->start(selectedItem_->summary());
    } else if (option == OptionsDialog::UnshareOption) {
        if (!unsharing_) unsharing_ = std::make_shared<PictureUnsharing>(dialogService_, storage_);
        unsharing_->start(selectedItem_->summary());
    }
}

// Writes the new name into the summary first, because the stored list is made from those same
// summaries. If saving fails, the old name goes back into the summary and onto the thumbnail, so
// memory and storage agree again.
bool GalleryScreen::changeName(const std::string& name) {
    if (!selectedItem_ || !selectedItem_->summary()) return false;
    const auto summary = selectedItem_->summary();
    const std::string before = summary->name;
    summary->name = name;
    selectedItem_->showName();
    // A new name keeps the store at its size: it is stored on a full disk too.
    const bool saved = storage_->saveObjectsAndRemove(
        {{Constants::SnapshotSummaryListKey, StoredValue(summaries_->all())}}, {});
    followPageCount();
    tracker_->trackEvent(TrackingCategory, ChangeNameEvent, ChangeNameEvent);
    // An unchanged name loses nothing when the list cannot be stored.
    if (saved || name == before) return true;
    summary->name = before;
    selectedItem_->showName();
    showProblem(text::tr("No se pudo cambiar el nombre del cuadro. Inténtalo de nuevo por favor"));
    return false;
}

void GalleryScreen::showProblem(const std::string& message) {
    dialogService_->presentDialog(ProblemDialog::create(*GetService<assets::Library>(), message));
}

// The summary names the screen that opens it, and its id is passed along as the argument. When the
// registry cannot open that name, the gallery stays and a line is logged.
void GalleryScreen::openPicture() {
    const auto summary = selectedItem_->summary();
    tracker_->trackEvent(TrackingCategory, OpenEvent, OpenEvent);
    if (!ScreenRegistry::open(summary->screen, *navigator(), {summary->id}))
        kestrel::Log::line("No screen for: " + summary->screen);
}

void GalleryScreen::askBeforeDeleting() {
    auto& sounds = kestrel::SoundManager::Instance();
    sounds.addLibrarySound("DeleteSound", DeleteSound);
    sounds.addLibrarySound("PopupSound", HomeScreen::PopupSound);
    sounds.playSound(HomeScreen::PopupSound);
    auto question = std::make_shared<DeleteQuestionDialog>(selectedItem_->bitmapData());
    // Asked about this picture: another one selected meanwhile is not the one to go.
    dialogService_->presentDialog(question, 0x000000, OptionsBackgroundAlpha, true, QuestionHeightPercent)
        ->onResult()
        .subscribeOnce([this, weakSelf = weak_from_this(), asked = selectedItem_](
                           bool yes, const std::optional<std::string>&) {
            // The weak pointer is tested before selectedItem_, because the answer may come after
            // the gallery has been destroyed and reading a member would then be invalid.
            if (!yes || weakSelf.expired() || selectedItem_ != asked || !asked->summary()) return;
            kestrel::SoundManager::Instance().playSound(DeleteSound);
            deletePicture();
        });
}

// Removes the selected picture from storage, then from the list and the slots. The shortened list
// is handed to the deletion, so the entry is erased first and put back at the same index if that
// fails; the slots are touched only after success.
void GalleryScreen::deletePicture() {
    const auto summary = selectedItem_->summary();
    tracker_->trackEvent(TrackingCategory, DeleteEvent, DeleteEvent);

    auto& summaries = summaries_->all();
    // Done before the erase, so that pageCount_ is the count just before this deletion and
    // pageGone below measures this deletion alone.
    followPageCount();
    const auto index = std::find(summaries.begin(), summaries.end(), summary) - summaries.begin();
    summaries.erase(summaries.begin() + index);
    if (!SnapshotDeletion::remove(*storage_, *summary, summaries)) {
        // Still listed on the disk: its files must stay.
        summaries.insert(summaries.begin() + index, summary);
        showProblem(text::tr("No se pudo borrar el cuadro. Inténtalo de nuevo por favor"));
        return;
    }

    // With twelve slots a page, going from 25 pictures to 24 takes the count from 3 to 2 and is
    // true; going from 24 to 23 stays at 2 and is false.
    const bool pageGone = pagesFor(summaries.size()) < pageCount_;

    // The emptied item stays in items_ but must no longer answer taps.
    if (auto tap = taps_.find(selectedItem_.get()); tap != taps_.end()) {
        tap->second->dispose();
        taps_.erase(tap);
    }
    selectedItem_->unload();
    // The later pictures move up one slot each; the emptied slot goes to the very end. A page
    // near the one shown whose last slot came from a page not built gets that slot built.
    const auto slot = std::find(items_.begin(), items_.end(), selectedItem_);
    const auto emptied = std::size_t(slot - items_.begin());
    // Erasing and appending keeps the length of items_ unchanged. With 12 slots and slot 3
    // emptied, the items of slots 4 to 11 become 3 to 10 and the emptied one becomes 11.
    items_.erase(slot);
    items_.push_back(selectedItem_);

    // Slots before the emptied one have not moved. Null entries are skipped; they are placed when
    // they are built.
    for (std::size_t k = emptied; k < items_.size(); ++k)
        if (items_[k]) placeSlot(k);
    // Either way the slots are built around the page shown, and the page count and the dots
    // follow the list.
    if (pageGone)
        turnPage(-1);
    else
        buildAroundCurrentPage();
}

// Closes the dialog without acting on it. The option and result listeners are removed before the
// close is dispatched, so closing cannot rename or open anything in a gallery that is going away.
void GalleryScreen::closeOptions() {
    auto dialog = options_.lock();
    options_.reset();
    if (!dialog) return;
    dialog->optionSelected.unsubscribeAll();
    dialog->onResult().unsubscribeAll();
    dialog->onClose().dispatch();
}

void GalleryScreen::onNavigationToolbarAction(const std::string& itemId) {
    if (itemId == HomeAction) {
        ActionSounds::play(ActionSounds::Home);
        navigator()->popToRoot();
    } else if (itemId == BackAction) {
        navigator()->pop();
    }
}

// Undoes create in an order that matters: the dialog closes while the services are still held, and
// tweens and gestures stop before the objects they move or listen to are released. The back item
// is kept, since create needs it again.
void GalleryScreen::dispose() {
    // An options dialog still open (the back key leaves without it) speaks of this gallery.
    closeOptions();
    if (pages_) motion::Juggler::main().killTweensOf(pages_.get());
    stopPaging();
    ViewScreen::dispose();
    for (const auto& [item, tap] : taps_) tap->dispose();
    taps_.clear();
    // Slots of pages never visited, or torn down since, are null.
    for (const auto& item : items_)
        if (item) item->dispose();
    items_.clear();
    summaries_.reset();
    selectedItem_.reset();
    background_.reset();
    pages_.reset();
    dialogService_.reset();
    storage_.reset();
    forAdults_.reset();
    tracker_.reset();
}

}  // namespace smudge
