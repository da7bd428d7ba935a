/*
 * Drives the gallery with simulated taps, drags and keys, and checks its slots and pages against
 * the stored list, the files and the tracker. A test seeds the store before openGallery(), because
 * the gallery takes its pictures from there, and calls advance() after each gesture so that panels
 * and page turns can finish. Slots are numbered through all pages: slot k is on page k / 12, in
 * row k % 12 / 4 and column k % 4. Loops over cases call startDevice() first, which gives each
 * case an empty store and a new tracker.
 */
#include "smudge/views/GalleryScreen.h"

#include "smudge/canvas/model/business/Snapshot.h"
#include "smudge/controls/PageIndicator.h"
#include "smudge/views/GalleryFixture.h"

#include <cmath>

namespace smudge::testing {
namespace {

class GalleryScreenTest : public GalleryFixture {
protected:
    // Turns `count` pages with quick drags across the screen, each page given time to settle.
    void turnPages(int count, bool forward) {
        const display::Point left{100, 400}, right{900, 400};
        for (int turn = 0; turn < count; ++turn) {
            // The pages go the way the finger goes, so turning forward means dragging from right
            // to left. The drag covers 800 of the 1024 units in 0.2 seconds.
            drag(forward ? right : left, forward ? left : right, 0.2);
            advance(0.5);
        }
    }
    // Turns `count` pages onward with short quick flicks, each page given time to settle.
    void flickOnward(int count) {
        for (int turn = 0; turn < count; ++turn) {
            // 150 units is well under half the width of 1024, so it is the speed, 150 units in 0.1
            // seconds, that turns the page and not the distance.
            drag({600, 400}, {450, 400}, 0.1);
            advance(0.5);
        }
    }
};

constexpr double Tolerance = 1e-6;

// A translucent white slot over the gallery's red: 0.3 white over 0xFF5865.
constexpr std::uint32_t EmptySlotColor = 0xFF8A93;

// Compares red, green and blue one by one and allows each to differ by 2, which absorbs rounding
// when colours are blended. 0xFF8893 matches 0xFF8A93, but 0xFF8793 is 3 off in green and does
// not. The top byte is ignored.
bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

TEST_F(GalleryScreenTest, SlotsStandInPagesOfFourByThree) {
    struct Slot {
        std::size_t k;
        double x, y;
    };
    struct Case {
        DeviceSetup device;
        std::vector<Slot> slots;
    };
    // Tablet: margin 50, thumbnails 194 x 147.916 (the painter canvas is 863 x 658), toolbar 60.
    // Phone: scale 0.625, margin 31.25, thumbnails 161 x 93.974 (canvas 699 x 408), toolbar 40.
    const double tabletRow = 194.0 * 658 / 863;
    const double phoneRow = 161.0 * 408 / 699;
    const DeviceSetup tablet;
    DeviceSetup phone;
    phone.width = 800;
    phone.height = 480;
    phone.dpi = 160;
    // Each step adds a thumbnail and a margin. On the tablet slot 3 is at x = 50 + 3 * (194 + 50)
    // = 782, and slot 11, in the third row, is at y = 60 + 3 * 50 plus two rows. Slot 12 starts
    // the second page, one screen width further on. On the phone slot 5 is in column 1 and row 1,
    // so x = 31.25 + 161 + 31.25.
    const std::vector<Case> cases{
        {tablet,
         {{0, 50, 110},
          {3, 782, 110},
          {4, 50, 160 + tabletRow},
          {11, 782, 60 + 150 + 2 * tabletRow},
          {12, 1024 + 50, 110},
          {23, 1024 + 782, 60 + 150 + 2 * tabletRow}}},
        {phone, {{0, 31.25, 71.25}, {5, 62.5 + 161, 40 + 62.5 + phoneRow}, {12, 800 + 31.25, 71.25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.width);
        startDevice(c.device);
        // Thirteen pictures make a second page, so slots 12 to 23 exist. Slot 23 holds no picture
        // but must still be in its place.
        seed(13);
        auto gallery = openGallery();
        for (const auto& slot : c.slots) {
            SCOPED_TRACE(slot.k);
            const auto& item = *gallery->items().at(slot.k);
            EXPECT_NEAR(item.x(), slot.x, Tolerance);
            EXPECT_NEAR(item.y(), slot.y, Tolerance);
        }
    }
}

TEST_F(GalleryScreenTest, EveryTwelvePicturesMakeAPage) {
    struct Case {
        int pictures;
        std::int32_t pages;
    };
    // The page count is the number of pictures divided by 12, rounded up, but at least one: 0
    // pictures still give a page, 12 fill it, 13 need a second and 25 a third.
    for (const auto& c : {Case{0, 1}, Case{12, 1}, Case{13, 2}, Case{25, 3}}) {
        SCOPED_TRACE(c.pictures);
        startDevice({});
        auto pictures = seed(c.pictures);
        auto gallery = openGallery();
        EXPECT_EQ(gallery->pageCount(), c.pages);
        // The list of items covers whole pages, so 13 pictures give 24 entries. Entries of pages
        // that are not built are null, which is why the loop tests them before it dereferences
        // one.
        ASSERT_EQ(gallery->items().size(), std::size_t(c.pages) * 12);
        for (std::size_t k = 0; k < gallery->items().size(); ++k) {
            // The first page and its neighbour are built and read at once, the others when near.
            if (k / 12 > 1) {
                EXPECT_FALSE(gallery->items()[k]);
                continue;
            }
            const auto& item = *gallery->items()[k];
            if (k < pictures.size()) {
                ASSERT_TRUE(item.summary());
                EXPECT_EQ(item.summary()->id, pictures[k]->id);
                EXPECT_TRUE(item.bitmapData());
            } else {
                EXPECT_FALSE(item.summary());
            }
        }
        // A single page has no indicator at all, so the accessor gives null and must be checked
        // before use.
        if (c.pages < 2) {
            EXPECT_FALSE(gallery->pageIndicator());
        } else {
            ASSERT_TRUE(gallery->pageIndicator());
            EXPECT_EQ(gallery->pageIndicator()->pageCount(), c.pages);
            EXPECT_EQ(gallery->pageIndicator()->parent(), gallery.get());
        }
    }
}

TEST_F(GalleryScreenTest, AnEmptyGalleryShowsTwelveTranslucentSlotsThatGoNowhere) {
    auto gallery = openGallery();
    for (std::size_t k : {0u, 5u, 11u}) {
        const auto centre = gallery->items()[k]->getBounds(stage.get()).center();
        EXPECT_TRUE(near(pixel(centre), EmptySlotColor)) << std::hex << pixel(centre);
    }
    // The gallery's own red between the slots.
    EXPECT_TRUE(near(pixel({25, 400}), Constants::CollageColor));
    tapSlot(*gallery, 0);
    // 800 units in 0.2 seconds would turn the page if there were a second one. With a single page
    // the container must stay at exactly 0.
    drag({900, 400}, {100, 400}, 0.2);
    advance(0.5);
    EXPECT_FALSE(optionsPanel());
    EXPECT_EQ(gallery->pageContainer()->x(), 0);
    EXPECT_EQ(gallery->trackingName(), "Galería");
}

TEST_F(GalleryScreenTest, OnlyThePagesNearTheOneShownHoldTheirThumbnails) {
    seed(6 * 12);
    auto gallery = openGallery();
    // Looks at the first slot of each page and takes it for the whole page. The predicate may be
    // handed a null item, because pages that are not built have none.
    auto pagesWhere = [&](auto holds) {
        std::vector<std::size_t> pages;
        for (std::size_t k = 0; k < gallery->items().size(); k += 12)
            if (holds(gallery->items()[k])) pages.push_back(k / 12);
        return pages;
    };
    auto loadedPages = [&] {
        return pagesWhere([](const auto& item) { return item && item->bitmapData(); });
    };
    auto builtPages = [&] { return pagesWhere([](const auto& item) { return bool(item); }); };
    EXPECT_EQ(loadedPages(), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(builtPages(), (std::vector<std::size_t>{0, 1}));
    // Going from page 0 to page 3 leaves the shown page, its neighbours 2 and 4, and page 1, which
    // is two steps away. Page 0 is three steps away and is dropped.
    turnPages(3, true);
    ASSERT_EQ(gallery->currentPage(), 3);
    // The page just left one step further is kept for turning back; the first is let go.
    EXPECT_EQ(loadedPages(), (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(builtPages(), (std::vector<std::size_t>{1, 2, 3, 4}));
    // On the way back pages 3 and 4 fall out of reach of page 0. Page 2 is two steps away, so it
    // stays although a freshly opened gallery would not have built it.
    turnPages(3, false);
    ASSERT_EQ(gallery->currentPage(), 0);
    EXPECT_EQ(loadedPages(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(builtPages(), (std::vector<std::size_t>{0, 1, 2}));
    // Page 0 was let go on the way out, so its slot and thumbnail have been made a second time and
    // must show the same picture as before.
    EXPECT_TRUE(gallery->items()[0]->bitmapData());
    EXPECT_EQ(gallery->items()[0]->summary()->id, storedList()[0]->id);
}

// The list is read as far as the child looks: a damaged entry far in is found when its page
// comes near, and the pages then follow the shorter list.
TEST_F(GalleryScreenTest, ADamagedEntryFarInIsLeftOutWhenItsPageComesNear) {
    auto pictures = seed(48);
    StoredValue::List entries(pictures.begin(), pictures.end());
    // Entry 40 belongs to page 3, which covers 36 to 47. The list now has 49 entries, so the
    // gallery first counts 5 pages, the damaged one included.
    entries.insert(entries.begin() + 40, StoredValue(std::string("no picture")));
    ASSERT_TRUE(store->saveObject(Constants::SnapshotSummaryListKey, StoredValue(entries)));
    auto gallery = openGallery();
    EXPECT_EQ(gallery->pageCount(), 5);
    ASSERT_TRUE(gallery->pageIndicator());
    EXPECT_EQ(gallery->pageIndicator()->pageCount(), 5);

    // Page 2 is shown, so its neighbour page 3 is read and the damaged entry is found. That leaves
    // 48 pictures and 4 pages, and the indicator has to shrink with them while it stays on page 2.
    turnPages(2, true);
    ASSERT_EQ(gallery->currentPage(), 2);
    EXPECT_EQ(gallery->pageCount(), 4);
    EXPECT_EQ(gallery->pageIndicator()->pageCount(), 4);
    EXPECT_EQ(gallery->pageIndicator()->page(), 2);
    // Slots 36 to 39 are untouched by the damaged entry, while from slot 40 on each picture has
    // moved forward by one: pictures[40] was entry 41 and now fills slot 40.
    for (std::size_t k = 36; k < 48; ++k) {
        ASSERT_TRUE(gallery->items()[k]);
        ASSERT_TRUE(gallery->items()[k]->summary());
        EXPECT_EQ(gallery->items()[k]->summary()->id, pictures[k]->id);
    }
    // The next change stores the list without it.
    tapSlot(*gallery, 30);
    advance(0.3);
    typeName(*optionsPanel(), "Gatito");
    press(*optionsPanel(), "okButton");
    advance(0.6);
    EXPECT_EQ(storedList().size(), 48u);
}

// Deleting on a page next to pages never built: the later pictures move up across the edge of
// what is built, and every slot shown holds the picture the list has at its place.
TEST_F(GalleryScreenTest, DeletingNextToPagesNotBuiltKeepsEverySlotOnItsPicture) {
    seed(6 * 12);
    auto gallery = openGallery();
    flickOnward(1);
    ASSERT_EQ(gallery->currentPage(), 1);
    // With page 1 shown, pages 0 to 2 are built. Deleting picture 14 pulls entry 36, the first of
    // page 3, into slot 35, so that slot needs a picture for which no item existed yet.
    tapSlot(*gallery, 14);
    advance(0.3);
    deleteFromOptions();
    advance(0.5);

    const auto list = storedList();
    ASSERT_EQ(list.size(), 71u);
    const auto& items = gallery->items();
    for (std::size_t k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(k);
        const auto page = k / 12;
        if (page > 2) {
            // The emptied slot went to the end, and pages that far are not kept.
            EXPECT_FALSE(items[k]);
            continue;
        }
        ASSERT_TRUE(items[k]);
        ASSERT_TRUE(items[k]->summary());
        EXPECT_EQ(items[k]->summary()->id, list[k]->id);
        // For slot 35 the column is 35 % 4 = 3 and the row is 35 % 12 / 4 = 2, evaluated from left
        // to right. With page 2 that gives x = 2048 + 50 + 3 * 244 = 2830.
        const double column = double(k % 4), row = double(k % 12 / 4);
        EXPECT_NEAR(items[k]->x(), 1024.0 * double(page) + 50 + column * (194 + 50), Tolerance);
        EXPECT_NEAR(items[k]->y(), 110 + row * (50 + 194.0 * 658 / 863), Tolerance);
        EXPECT_TRUE(items[k]->bitmapData());
    }
    // The picture that came across from the page not built answers taps.
    tapSlot(*gallery, 35);
    advance(0.3);
    ASSERT_TRUE(optionsPanel());
    EXPECT_EQ(field(*optionsPanel(), "titleInput")->text(), list[35]->name);
}

TEST_F(GalleryScreenTest, ThumbnailsShowTheirPictures) {
    seed(2);
    auto gallery = openGallery();
    // The list is newest first: seed(2) made Picture 0 first in the list.
    for (std::size_t k : {0u, 1u}) {
        const auto centre = gallery->items()[k]->getBounds(stage.get()).center();
        // The two fills are 0x102030 and 0x112335. Green differs by 3 and blue by 5, more than
        // near() forgives, so swapped pictures would fail.
        EXPECT_TRUE(near(pixel(centre), thumbnailColor(int(k)))) << k;
    }
}

// Pages turn by a quick flick, or by a drag of more than half the width; otherwise they spring
// back. There is nothing beyond the first and the last page.
TEST_F(GalleryScreenTest, SwipesAndDragsTurnOnePageOrSpringBack) {
    struct Case {
        const char* what;
        std::int32_t startPage;
        display::Point from, to;
        double seconds;
        std::int32_t page;
        // Left out, the finger is lifted where its last move ended. A value makes the release
        // itself jump to another point.
        std::optional<display::Point> release = {};
    };
    // Half the width is 512 units. The slow drags run at about 300 units a second and turn a page
    // only past that distance: 600 units do, 300 do not. The flicks cover 150 units at 1500 a
    // second. In the last two cases the moves alone are slow and only 100 units long, and the jump
    // at the release makes the page turn.
    const std::vector<Case> cases{
        {"a flick to the left turns to the next page", 0, {600, 400}, {450, 400}, 0.1, 1},
        {"a flick to the right turns to the previous page", 1, {450, 400}, {600, 400}, 0.1, 0},
        {"a flick to the left on the last page", 2, {600, 400}, {450, 400}, 0.1, 2},
        {"a flick to the right on the first page", 0, {450, 400}, {600, 400}, 0.1, 0},
        {"a slow drag of more than half the width", 0, {900, 400}, {300, 400}, 2, 1},
        {"a slow drag of more than half the width back", 2, {200, 400}, {800, 400}, 2, 1},
        {"a slow drag of less than half the width", 1, {900, 400}, {600, 400}, 1, 1},
        {"a slow drag to the right on the first page", 0, {200, 400}, {800, 400}, 2, 0},
        {"a slow drag to the left on the last page", 2, {900, 400}, {300, 400}, 2, 2},
        {"a quick drag across two pages' worth turns one page", 0, {1000, 400}, {0, 400}, 0.2, 1},
        {"a drag that starts on a thumbnail", 0, {147, 184}, {-400, 184}, 2, 1},
        {"a short drag that ends in a flick", 0, {600, 400}, {500, 400}, 0.4, 1, display::Point{400, 400}},
        {"a drag whose release jumps far", 0, {900, 400}, {800, 400}, 0.4, 1, display::Point{300, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDevice({});
        seed(25);
        auto gallery = openGallery();
        // The gallery opens on page 0, so the case's starting page is reached by flicking.
        // Twenty-five pictures give pages 0, 1 and 2; a start page of 0 does nothing here.
        flickOnward(c.startPage);
        ASSERT_EQ(gallery->currentPage(), c.startPage);
        drag(c.from, c.to, c.seconds, c.release);
        advance(0.5);
        EXPECT_EQ(gallery->currentPage(), c.page);
        EXPECT_EQ(gallery->pageIndicator()->page(), c.page);
        EXPECT_NEAR(gallery->pageContainer()->x(), -1024.0 * c.page, Tolerance);
        // A drag must not also count as a tap. One case starts at (147, 184), the middle of slot
        // 0, where a tap would open the options.
        EXPECT_FALSE(optionsPanel());
    }
}

TEST_F(GalleryScreenTest, ThePagesFollowTheFingerWhileItDrags) {
    seed(13);
    auto gallery = openGallery();
    stage->pointerDown({900, 400});
    // Too slow for a swipe.
    for (double x = 895; x >= 500; x -= 5) {
        // 5 units every 0.025 seconds is 200 units a second. The loop ends at 500, so the finger
        // has gone 400 units from where it went down, and the container must have moved just as
        // far.
        stage->pointerMove({x, 400});
        advance(0.025);
    }
    EXPECT_NEAR(gallery->pageContainer()->x(), -400, Tolerance);
    stage->pointerMove({520, 400});
    advance(0.025);
    EXPECT_NEAR(gallery->pageContainer()->x(), -380, Tolerance);
    // The finger is 380 units from its start, less than half of 1024, and slow, so the page has to
    // spring back.
    stage->pointerUp({520, 400});
    advance(0.2);
    // On its way back, with the tween engine's default ease.
    EXPECT_GT(gallery->pageContainer()->x(), -380);
    EXPECT_LT(gallery->pageContainer()->x(), 0);
    advance(0.3);
    // Half a second after the release the movement is over. The comparison is exact, so the
    // container must land on 0 and not merely near it.
    EXPECT_EQ(gallery->pageContainer()->x(), 0);
    EXPECT_EQ(gallery->currentPage(), 0);
}

TEST_F(GalleryScreenTest, DeletingAPictureRemovesItsEntryRecordAndFiles) {
    auto pictures = seed(5);
    // The name of the picture file is only in the snapshot record, not in the summary. Deleting
    // removes that record, so the names are collected beforehand.
    std::vector<std::string> pictureFiles;
    for (const auto& summary : pictures)
        pictureFiles.push_back(store->getObject(summary->id).record<Snapshot>()->picture);
    auto gallery = openGallery();
    // Holds on to the slot object itself, to follow it once the items have been reordered.
    auto deleted = gallery->items()[1];

    tapSlot(*gallery, 1);
    advance(0.3);
    deleteFromOptions();

    EXPECT_FALSE(optionsPanel());
    const auto list = storedList();
    ASSERT_EQ(list.size(), 4u);
    // Here i walks the original pictures and j the stored list. Skipping picture 1 leaves j one
    // behind, so pictures[2] is compared with list[1].
    for (std::size_t i = 0, j = 0; i < pictures.size(); ++i) {
        if (i == 1) continue;
        EXPECT_EQ(list[j++]->id, pictures[i]->id);
    }
    EXPECT_TRUE(store->getObject(pictures[1]->id).isNull());
    EXPECT_FALSE(fileExists(Constants::ThumbnailFolder, pictures[1]->thumbnail));
    EXPECT_FALSE(fileExists(Constants::ContentFolder, pictureFiles[1]));
    for (std::size_t i : {0u, 2u, 3u, 4u}) {
        EXPECT_TRUE(fileExists(Constants::ThumbnailFolder, pictures[i]->thumbnail));
        EXPECT_TRUE(fileExists(Constants::ContentFolder, pictureFiles[i]));
    }
    EXPECT_EQ(tracker->events, std::vector<std::string>{"Gallery/Delete picture/Delete picture"});

    // The later pictures move up a slot; the emptied slot goes to the very end.
    const auto& items = gallery->items();
    ASSERT_EQ(items.size(), 12u);
    // The slot object is reused, not replaced: the one that held the deleted picture is now the
    // last item and has no summary.
    EXPECT_EQ(items.back(), deleted);
    EXPECT_FALSE(deleted->summary());
    EXPECT_EQ(items[1]->summary()->id, pictures[2]->id);
    EXPECT_EQ(items[3]->summary()->id, pictures[4]->id);
    EXPECT_NEAR(items[1]->x(), 50 + 194 + 50, Tolerance);
    // Picture 4 wraps around a row: it was in slot 4, the first of the second row, and is now in
    // slot 3, the last of the first. The emptied slot takes position 11, in column 3 and row 2.
    EXPECT_NEAR(items[3]->x(), 782, Tolerance);
    EXPECT_NEAR(deleted->x(), 782, Tolerance);
    EXPECT_NEAR(deleted->y(), 60 + 150 + 2 * (194.0 * 658 / 863), Tolerance);
}

TEST_F(GalleryScreenTest, DeletingCanTakeAPageAway) {
    struct Case {
        int pictures;
        std::int32_t startPage;
        std::size_t slot;
        std::int32_t pages, page;
    };
    // When a deletion takes a page away, the gallery goes back one page, but not below 0. So 25
    // pictures seen from page 1 end on page 0, and from page 2 on page 1. With 24 pictures the 23
    // left still need two pages, and page 1 stays in view.
    const std::vector<Case> cases{
        {13, 0, 3, 1, 0},  {13, 1, 12, 1, 0}, {25, 0, 5, 2, 0},
        {25, 1, 13, 2, 0}, {25, 2, 24, 2, 1}, {24, 1, 12, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures, page " + std::to_string(c.startPage));
        startDevice({});
        seed(c.pictures);
        auto gallery = openGallery();
        flickOnward(c.startPage);
        tapSlot(*gallery, c.slot);
        advance(0.3);
        deleteFromOptions();
        advance(0.5);

        EXPECT_EQ(gallery->pageCount(), c.pages);
        EXPECT_EQ(gallery->currentPage(), c.page);
        EXPECT_NEAR(gallery->pageContainer()->x(), -1024.0 * c.page, Tolerance);
        if (c.pages < 2) {
            EXPECT_FALSE(gallery->pageIndicator());
            // The accessor being null is not enough; the indicator's artwork must be gone from the
            // display tree too.
            EXPECT_FALSE(findAsset(*gallery, "PageIndicatorCircle"));
            // Paging has stopped.
            drag({600, 400}, {450, 400}, 0.1);
            advance(0.5);
            EXPECT_EQ(gallery->pageContainer()->x(), 0);
        } else {
            ASSERT_TRUE(gallery->pageIndicator());
            EXPECT_EQ(gallery->pageIndicator()->pageCount(), c.pages);
            EXPECT_EQ(gallery->pageIndicator()->page(), c.page);
            EXPECT_EQ(gallery->pageIndicator()->parent(), gallery.get());
        }
    }
}

TEST_F(GalleryScreenTest, AnEmptiedSlotNoLongerAnswersTaps) {
    auto pictures = seed(1);
    auto gallery = openGallery();
    auto slot = gallery->items()[0];
    // Measured before the deletion, because the slot moves to the end of the page afterwards and
    // its bounds then give the new place.
    const auto where = slot->getBounds(stage.get()).center();
    tapSlot(*gallery, 0);
    advance(0.3);
    deleteFromOptions();
    advance(0.3);

    // Its old place and its new one, at the end of the page.
    for (auto point : {where, slot->getBounds(stage.get()).center()}) {
        tap(point);
        advance(0.3);
        EXPECT_FALSE(optionsPanel());
    }
    EXPECT_TRUE(near(pixel(slot->getBounds(stage.get()).center()), EmptySlotColor));
    EXPECT_FALSE(findAsset(*slot, "CollageAnimation"));
}

TEST_F(GalleryScreenTest, ANewNameIsStoredInTheListOnly) {
    struct Case {
        const char* what;
        std::optional<std::string> typed;  // nothing typed when absent
        const char* button;
        std::string storedName;
        std::vector<std::string> events;
        bool reopens;
    };
    const std::string rename = "Gallery/Change picture name/Change picture name";
    const std::string open = "Gallery/Open picture from gallery/Open picture from gallery";
    // OK stores and reports a name only if it differs from the stored one, so typing the same name
    // again counts as no edit. Opening drops the typed text and reports just the opening. Sharing
    // reports a rename even when nothing was typed, and stores the text of the field.
    const std::vector<Case> cases{
        {"OK after no edit", std::nullopt, "okButton", "Picture 1", {}, false},
        {"OK after an edit", "Gatito", "okButton", "Gatito", {rename}, false},
        {"OK after editing back", "Picture 1", "okButton", "Picture 1", {}, false},
        {"an empty name", "", "okButton", "", {rename}, false},
        {"open after an edit", "Gatito", "openButton", "Picture 1", {open}, true},
        {"share without an edit", std::nullopt, "shareButton", "Picture 1", {rename}, false},
        {"share after an edit", "Gatito", "shareButton", "Gatito", {rename}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startDevice({});
        provideOpener("CollageScreen");
        // A new device brings a new tracker and share service, but the reopened list belongs to
        // the fixture and would carry ids over from the case before.
        reopened.clear();
        auto pictures = seed(3);
        auto gallery = openGallery();
        tapSlot(*gallery, 1);
        advance(0.3);
        auto panel = optionsPanel();
        ASSERT_TRUE(panel);
        EXPECT_EQ(field(*panel, "titleInput")->text(), "Picture 1");
        // An absent value leaves the field alone, while an empty string clears it. The optional
        // keeps these two cases apart.
        if (c.typed) typeName(*panel, *c.typed);
        press(*panel, c.button);
        advance(0.6);

        EXPECT_FALSE(optionsPanel());
        const auto list = storedList();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0]->name, "Picture 0");
        EXPECT_EQ(list[1]->name, c.storedName);
        EXPECT_EQ(list[2]->name, "Picture 2");
        // Only the summary in the list is renamed. The snapshot record keeps the name it was saved
        // with.
        EXPECT_EQ(store->getObject(pictures[1]->id).record<Snapshot>()->name, "Picture 1");
        EXPECT_EQ(tracker->events, c.events);
        // Sharing starts with the name as the field had it, already stored.
        const bool sharing = std::string(c.button) == "shareButton";
        // Asserted rather than expected, because the lines below read the first element.
        ASSERT_EQ(shares->shared.size(), sharing ? 1u : 0u);
        if (sharing) {
            EXPECT_EQ(shares->shared[0]->id, pictures[1]->id);
            EXPECT_EQ(shares->shared[0]->name, c.storedName);
        }
        if (c.reopens) {
            EXPECT_EQ(reopened, std::vector<std::string>{pictures[1]->id});
        } else {
            EXPECT_TRUE(reopened.empty());
            // The slot answers again, with the name as it now stands.
            tapSlot(*gallery, 1);
            advance(0.3);
            ASSERT_TRUE(optionsPanel());
            EXPECT_EQ(field(*optionsPanel(), "titleInput")->text(), c.storedName);
            press(*optionsPanel(), "okButton");
        }
    }
}

TEST_F(GalleryScreenTest, OpeningAPictureOfAnUnknownPainterDoesNothing) {
    provideOpener("CollageScreen");
    // The picture names SketchScreen as its painter, while an opener is registered for
    // CollageScreen alone. The options close, no screen is pushed and the gallery stays current.
    seed(1, "SketchScreen");
    auto gallery = openGallery();
    tapSlot(*gallery, 0);
    advance(0.3);
    press(*optionsPanel(), "openButton");
    advance(0.6);
    EXPECT_TRUE(reopened.empty());
    EXPECT_EQ(current<GalleryScreen>(), gallery);
    EXPECT_FALSE(findAsset(*gallery->items()[0], "CollageAnimation"));
}

// A thumbnail that could not be read must not cost the child the picture.
TEST_F(GalleryScreenTest, APictureWithADamagedThumbnailCanStillBeRenamedOpenedAndDeleted) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;  // empty: no file at all
    };
    for (const auto& c : {Case{"missing", {}}, Case{"short", std::vector<std::uint8_t>(1000, 0xFF)}}) {
        SCOPED_TRACE(c.what);
        startDevice({});
        provideOpener("CollageScreen");
        reopened.clear();
        auto pictures = seed(2);
        // Worked out after startDevice(), because each device gets a storage folder of its own.
        const auto file = storage / Constants::ThumbnailFolder / pictures[0]->thumbnail;
        // Both cases remove the good thumbnail. The short one then puts 1000 bytes in its place,
        // too few for the pixels.
        std::filesystem::remove(file);
        if (!c.bytes.empty()) writeFile(file, c.bytes);

        auto gallery = openGallery();
        // This reference is good only until the gallery is returned to below, which builds the
        // slots again. Do not use it after that.
        const auto& damaged = *gallery->items()[0];
        EXPECT_FALSE(damaged.bitmapData());
        EXPECT_TRUE(near(pixel(damaged.getBounds(stage.get()).center()), EmptySlotColor));
        // With no bitmap to draw, the slot holds this clip instead, which shows that a picture is
        // there. An emptied slot must not have it.
        EXPECT_TRUE(findAsset(damaged, "CollageAnimation"));
        EXPECT_TRUE(gallery->items()[1]->bitmapData());

        tapSlot(*gallery, 0);
        advance(0.3);
        typeName(*optionsPanel(), "Gatito");
        press(*optionsPanel(), "okButton");
        advance(0.6);
        EXPECT_EQ(storedList()[0]->name, "Gatito");

        tapSlot(*gallery, 0);
        advance(0.3);
        press(*optionsPanel(), "openButton");
        EXPECT_EQ(reopened, std::vector<std::string>{pictures[0]->id});
        // The pushed screen needs time to come in before it is popped, and the gallery needs as
        // much again to return and rebuild.
        advance(1);
        navigator()->pop();
        advance(1);

        gallery = current<GalleryScreen>();
        ASSERT_TRUE(gallery);
        tapSlot(*gallery, 0);
        advance(0.3);
        deleteFromOptions();
        ASSERT_EQ(storedList().size(), 1u);
        EXPECT_EQ(storedList()[0]->id, pictures[1]->id);
        EXPECT_TRUE(store->getObject(pictures[0]->id).isNull());
        // In the missing case there was no thumbnail to remove, so the deletion also has to
        // succeed without one.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(GalleryScreenTest, TheToolbarGoesHomeOrBackToThePainter) {
    struct Case {
        const char* item;
        std::size_t stackLeft;
    };
    for (const auto& c : {Case{"home", 1}, Case{"back", 2}}) {
        SCOPED_TRACE(c.item);
        startDevice({});
        navigator()->push<ProbeScreen>();
        advance(0.6);
        // The stack is the root, this painter and then the gallery, three deep. "home" goes down
        // to the root and leaves 1, while "back" takes off only the gallery and leaves 2.
        navigator()->push<ProbeScreen>();
        auto painter = current<ProbeScreen>();
        auto face = appLibrary()->createClip("CollageAnimation");
        auto gallery = openGallery(face);
        ASSERT_TRUE(gallery->navigationToolbar()->hasItem("back"));
        // The clip handed to the gallery is itself the toolbar item, not a copy of it.
        EXPECT_EQ(gallery->navigationToolbar()->getItem("back"), face);
        tapToolbarItem(gallery, c.item);
        advance(0.6);
        EXPECT_EQ(navigator()->stack().size(), c.stackLeft);
        if (c.stackLeft == 2) {
            // The same screen object must be on top again, not a new one of its type.
            EXPECT_EQ(current<ProbeScreen>(), painter);
        }
    }
}

TEST_F(GalleryScreenTest, FromHomeThereIsNoBackItem) {
    auto gallery = openGallery();
    EXPECT_TRUE(gallery->navigationToolbar()->hasItem("home"));
    // openGallery() was given no back item, and a null one must not leave an entry in the toolbar.
    EXPECT_FALSE(gallery->navigationToolbar()->hasItem("back"));
}

// Coming back from a painter screen builds the gallery again from the store, on the first page.
TEST_F(GalleryScreenTest, ReturningBuildsTheGalleryAgainFromTheStore) {
    provideOpener("CollageScreen");
    auto pictures = seed(13);
    auto gallery = openGallery();
    flickOnward(1);
    tapSlot(*gallery, 12);
    advance(0.3);
    press(*optionsPanel(), "openButton");
    advance(1);
    // The list is cut to one picture while the gallery is covered. Coming back on page 1 with the
    // old slots would show that the store was not read again.
    store->saveObject(Constants::SnapshotSummaryListKey,
                      StoredValue(std::vector<std::shared_ptr<SnapshotSummary>>{pictures[12]}));
    navigator()->pop();
    advance(1);

    // The screen object is the same as before; its slots, pages and position are what has been
    // made anew.
    ASSERT_EQ(current<GalleryScreen>(), gallery);
    EXPECT_EQ(gallery->currentPage(), 0);
    EXPECT_EQ(gallery->pageCount(), 1);
    EXPECT_EQ(gallery->pageContainer()->x(), 0);
    EXPECT_FALSE(gallery->pageIndicator());
    ASSERT_EQ(gallery->items().size(), 12u);
    // Picture 12 was alone on page 1 and is now the first entry, so it has to stand in slot 0.
    EXPECT_EQ(gallery->items()[0]->summary()->id, pictures[12]->id);
}

// The back key leaves the gallery while the options are open: they must go with it.
TEST_F(GalleryScreenTest, TheBackKeyClosesTheOptionsBeforeItLeaves) {
    seed(1);
    auto gallery = openGallery();
    tapSlot(*gallery, 0);
    advance(0.3);
    ASSERT_TRUE(optionsPanel());
    const auto depth = navigator()->stack().size();
    // The first press is used up by the options: they close, the gallery stays current and nothing
    // is deleted.
    stage->keyDown(display::Key::Back);
    advance(1);
    EXPECT_FALSE(optionsPanel());
    EXPECT_EQ(current<GalleryScreen>(), gallery);
    EXPECT_EQ(storedList().size(), 1u);
    // With no panel open the same key now leaves the gallery, so the stack is one shorter than
    // while the options were open.
    stage->keyDown(display::Key::Back);
    advance(1);
    EXPECT_EQ(navigator()->stack().size(), depth - 1);
}

}  // namespace
}  // namespace smudge::testing
