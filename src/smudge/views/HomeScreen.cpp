/*
 * Builds the home menu, whose tiles each lead to a painter screen, and runs its entrance, its
 * music and the way out. Tiles come from one constant table and are kept twice: in items_ in build
 * order, and in itemsByScreen_ under the screen name that a click reports. A click locks the menu
 * through leaving_, grows the tile over the content area and then opens the screen through
 * ScreenRegistry. Hiding for another full screen fades the music, and resuming brings it back and
 * rebuilds the tiles if the language has changed.
 */
#include "smudge/views/HomeScreen.h"

#include "assets/Library.h"
#include "kestrel/Device.h"
#include "kestrel/media/SoundManager.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/utils/Log.h"
#include "motion/Juggler.h"
#include "smudge/Constants.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/controls/HomeMenuItem.h"
#include "smudge/views/IntroScreen.h"
#include "smudge/views/ParentsInfoScreen.h"
#include "smudge/views/ScreenRegistry.h"
#include "text/Catalogue.h"

#include <algorithm>
#include <array>

namespace smudge {
namespace {

// One row of the menu. The screen name is the item's key in itemsByScreen_ as well as the name
// given to ScreenRegistry, so it must be unique in the table.
struct Tile {
    const char* clip;
    std::uint32_t color;
    const char* screenName;
    // The tile's place in the content area, as parts of its width and height.
    double left, top, width, height;
};

// In the order built and stacked: two painters above, three below, the free drawing in the middle.
constexpr double Third = 1.0 / 3;
// Places are fractions of the content area, so one table fits every screen size. On 1200 by 800,
// Poster starts at x = 800, y = 400 and measures 400 by 400. Later rows are drawn above earlier
// ones.
constexpr std::array<Tile, 5> Tiles{{
    {"Collage", Constants::CollageColor, ScreenRegistry::CollageScreen, 0, 0, 0.5, 0.5},
    {"Bloom", Constants::BloomColor, ScreenRegistry::BloomScreen, 0.5, 0, 0.5, 0.5},
    {"Poster", Constants::PosterColor, ScreenRegistry::PosterScreen, 2 * Third, 0.5, Third, 0.5},
    {"Splatter", Constants::SplatterColor, ScreenRegistry::SplatterScreen, 0, 0.5, Third, 0.5},
    {"Free", Constants::FreeColor, ScreenRegistry::FreeScreen, Third, 0.5, Third, 0.5},
}};

// The tiles slide in column by column from the left.
constexpr std::array<const char*, 5> EntranceOrder{ScreenRegistry::CollageScreen,
                                                   ScreenRegistry::SplatterScreen, ScreenRegistry::FreeScreen,
                                                   ScreenRegistry::BloomScreen, ScreenRegistry::PosterScreen};

constexpr double FadeSeconds = 0.4;
constexpr double EntranceDelay = 0.4;
constexpr double EntranceSeconds = 0.4;
constexpr double EntranceStagger = 0.12;
constexpr double GrowSeconds = 0.4;
constexpr double MusicFadeSeconds = 3;
constexpr std::int32_t MusicLoops = 100000;

}  // namespace

void HomeScreen::create() {
    ViewScreen::create();
    // The screen may be created again after a tile was chosen; a flag left set would keep the menu
    // from reacting.
    leaving_ = false;
    auto library = GetService<assets::Library>();
    navigationToolbar()
        ->setBackground(library->create("NavigationToolbarBackground"))
        .addTitleView(library->create("SmudgeryTitle"))
        .addToRight(library->create("ForParentsButton"), "parents")
        .addToRight(library->create("GalleryButton"), "gallery");

    // The tiles go in after the children already present.
    addTiles(*library, numChildren());

    // Building the screen again keeps the sounds as they are: the first registration of a key wins.
    auto& sounds = kestrel::SoundManager::Instance();
    sounds.addLibrarySound("HomeMusic", MusicSound, kestrel::SoundManager::MusicGroup);
    sounds.addLibrarySound("SelectArtistSound", SelectArtistSound);
    sounds.addLibrarySound("PopupSound", PopupSound);
}

// Appends to items_, so the old tiles must have been removed first. The index grows with each
// tile, which keeps the table order as the stacking order. The language is noted so that onResume
// can tell when the words are out of date.
void HomeScreen::addTiles(assets::Library& library, int index) {
    tilesLanguage_ = text::Catalogue::language();
    const auto& content = kestrel::Device::contentSize();
    // Common to all items and set before the first is made; each tile's own size goes to its
    // constructor instead.
    HomeMenuItem::ItemWidth = content.width * 0.5;
    HomeMenuItem::ItemHeight = content.height * 0.5;
    for (const auto& tile : Tiles) {
        auto item = std::make_shared<HomeMenuItem>(tile.color, tile.screenName, library.createClip(tile.clip),
                                                   content.width * tile.width, content.height * tile.height);
        addChildAt(item, index++);
        // Unscaled in its place: the tiles fill the content area exactly.
        item->setPosition(content.x + content.width * tile.left, content.y + content.height * tile.top);
        items_.push_back(item);
        itemsByScreen_[tile.screenName] = item;
        listenTo(*item);
    }
}

// Returns the index at which addTiles can put the new tiles. Removing a child moves the later ones
// down, but the minimum still holds: tiles at 2 to 6 are each found at 2 in turn. Without tiles on
// the screen the result is the end of the child list.
int HomeScreen::removeTiles() {
    int first = numChildren();
    for (auto& item : items_) {
        if (item->parent() == this) first = std::min(first, getChildIndex(*item));
        // The completions hold raw pointers to the items, so the tweens must end before the items
        // are released.
        motion::Juggler::main().killTweensOf(item.get());
        if (item->parent() == this) removeChild(*item);
        item->dispose();
    }
    items_.clear();
    itemsByScreen_.clear();
    return first;
}

// One subscription serves one click. A tile that stays on the menu after its click has to be
// passed here again to answer another.
void HomeScreen::listenTo(HomeMenuItem& item) {
    item.Clicked().subscribeOnce([this](const std::string& screenName) { onMenuItemClicked(screenName); });
}

// Null when the toolbar is not a display object; the callers then leave out its fade.
std::shared_ptr<display::DisplayObject> HomeScreen::toolbarView() const {
    return std::dynamic_pointer_cast<display::DisplayObject>(navigationToolbar());
}

// Only the arrival from the intro is staged here; any other action gets the standard transition.
// The tweens run from the given values to the present ones, so the tiles must already stand in
// their final places.
void HomeScreen::show(const std::string& action) {
    if (action != IntroScreen::FromIntroAction) {
        ViewScreen::show(action);
        return;
    }
    log("show:", action);
    kestrel::SoundManager::Instance().playSound(MusicSound, 1, 0, MusicLoops);
    auto& juggler = motion::Juggler::main();
    if (auto bar = toolbarView()) {
        bar->setCacheAsBitmap(true);
        juggler.from(bar, FadeSeconds,
                     motion::TweenVars().alpha(0).delay(EntranceDelay).onComplete([raw = bar.get()] {
                         raw->setCacheAsBitmap(false);
                     }));
    }
    const double start = kestrel::Device::contentSize().width;
    // Shared by all the completions, so the last tile to arrive reports the screen as shown,
    // whichever that is.
    auto remaining = std::make_shared<std::size_t>(EntranceOrder.size());
    for (std::size_t i = 0; i < EntranceOrder.size(); ++i) {
        // Throws if the name is unknown, so every entry of the entrance order must also be in the
        // tile table.
        auto item = itemsByScreen_.at(EntranceOrder[i]);
        item->setCacheAsBitmap(true);
        juggler.from(item, EntranceSeconds,
                     motion::TweenVars()
                         .x(start)
                         .delay(EntranceDelay + double(i) * EntranceStagger)
                         .ease(motion::Ease::quadOut)
                         .onComplete([this, raw = item.get(), remaining] {
                             raw->setCacheAsBitmap(false);
                             if (--*remaining == 0) shown().dispatch();
                         }));
    }
}

void HomeScreen::hide(const std::string& action) {
    if (action == kestrel::INavigator::PushModalAction) {
        ViewScreen::hide(action);
        return;
    }
    log("hide:", action);
    if (auto bar = toolbarView()) {
        bar->setCacheAsBitmap(true);
        motion::Juggler::main().to(bar, FadeSeconds, motion::TweenVars().alpha(0));
    }
    // The tiles stay in place under the next screen, so their clicks are cut off here. A modal
    // screen returns earlier and leaves them listening.
    for (auto& item : items_) item->Clicked().unsubscribeAll();
    // Nothing moves that would have to be waited for, so this is sent at once while the toolbar
    // and the music are still fading.
    hidden().dispatch();
    kestrel::SoundManager::Instance().fadeSound(MusicSound, 0, MusicFadeSeconds);
}

void HomeScreen::onResume() {
    // A parent may have chosen another language on the page that covered the tiles.
    if (tilesLanguage_ != text::Catalogue::language()) {
        // The old position is handed on, so the new tiles keep their place among the other
        // children.
        const int index = removeTiles();
        addTiles(*GetService<assets::Library>(), index);
    }
    kestrel::SoundManager::Instance().fadeSound(MusicSound, 1, MusicFadeSeconds);
}

// Plays the tile's animation and sound in either case, then leaves only if the screen is
// registered. Clicks during a departure and unknown names are ignored.
void HomeScreen::onMenuItemClicked(const std::string& screenName) {
    auto found = itemsByScreen_.find(screenName);
    if (leaving_ || found == itemsByScreen_.end()) return;
    auto item = found->second;
    item->playAnimation();
    kestrel::SoundManager::Instance().playSound(SelectArtistSound);
    if (!ScreenRegistry::has(screenName)) {
        // This painter is not part of the app yet: the child stays here and may try again.
        kestrel::Log::line("No screen for: " + screenName);
        listenTo(*item);
        return;
    }
    // The first tile chosen wins; a second tap while it grows would push a second screen.
    leaving_ = true;
    auto top = getChildAt(numChildren() - 1);
    // Brought to the top so that it grows over its neighbours. Swapping moves only two children
    // and leaves the other indexes alone.
    if (top != item) swapChildren(*item, *top);
    const auto& content = kestrel::Device::contentSize();
    // Cached only while it grows; the completion switches this off before opening the screen. A
    // tile a third wide and half as tall as the content area needs scales of 3 and 2 to fill it.
    item->setCacheAsBitmap(true);
    // By scale, not by bounds: the art may reach beyond its tile while its animation plays.
    motion::Juggler::main().to(item, GrowSeconds,
                               motion::TweenVars()
                                   .x(0)
                                   .y(content.y)
                                   .scaleX(content.width / item->tileWidth())
                                   .scaleY(content.height / item->tileHeight())
                                   .ease(motion::Ease::quartOut)
                                   .onComplete([this, raw = item.get(), screenName] {
                                       raw->setCacheAsBitmap(false);
                                       ScreenRegistry::open(screenName, *navigator());
                                   }));
}

// Ignored while a chosen tile grows, since its completion will open a screen as well.
void HomeScreen::onNavigationToolbarAction(const std::string& itemId) {
    if (leaving_) return;
    if (itemId == "parents") {
        navigator()->pushModal<ParentsInfoScreen>();
        kestrel::SoundManager::Instance().playSound(PopupSound);
    } else if (itemId == "gallery") {
        ActionSounds::play(ActionSounds::GalleryOpen);
        if (!ScreenRegistry::open(ScreenRegistry::GalleryScreen, *navigator()))
            kestrel::Log::line(std::string("No screen for: ") + ScreenRegistry::GalleryScreen);
    }
}

// Tweens stop first, then the base class tears down, then the items are disposed. Both containers
// are emptied because addTiles appends, and leftovers would be handled again in the next cycle.
void HomeScreen::dispose() {
    // Their completions speak to this cycle of the screen.
    for (auto& item : items_) motion::Juggler::main().killTweensOf(item.get());
    ViewScreen::dispose();
    for (auto& item : items_) item->dispose();
    items_.clear();
    itemsByScreen_.clear();
}

}  // namespace smudge
