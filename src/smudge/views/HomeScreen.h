#pragma once

#include "kestrel/navigation/ViewScreen.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assets {
class Library;
}
namespace display {
class DisplayObject;
}

namespace smudge {

class HomeMenuItem;

// The root of the app after the intro: the four painter tiles filling the content area two by
// two, the parents' and gallery buttons, and the home music, which plays while the child is here
// and fades away under the other full screens.
class HomeScreen final : public kestrel::ViewScreen {
public:
    static constexpr const char* MusicSound = "homeMusic";
    static constexpr const char* SelectArtistSound = "selectArtist";
    // Also played by the painter screens when their info page opens.
    static constexpr const char* PopupSound = "popup";

    std::string trackingName() const override { return "Home"; }

    void create() override;
    // After the intro the toolbar fades in, the tiles slide in and the music starts.
    void show(const std::string& action) override;
    // Under a modal screen it moves as any screen; for another full screen it stays where it is,
    // and is gone at once as far as the navigator is concerned.
    void hide(const std::string& action) override;
    void onResume() override;
    void dispose() override;

protected:
    void onNavigationToolbarAction(const std::string& itemId) override;

private:
    // The painter tiles, their words in the language spoken now, from child `index` on.
    void addTiles(assets::Library& library, int index);
    // Takes them away and says where the first one was.
    int removeTiles();
    void listenTo(HomeMenuItem& item);
    void onMenuItemClicked(const std::string& screenName);
    std::shared_ptr<display::DisplayObject> toolbarView() const;

    std::vector<std::shared_ptr<HomeMenuItem>> items_;  // in the order built
    std::map<std::string, std::shared_ptr<HomeMenuItem>> itemsByScreen_;
    // A tile has been chosen and grows towards its screen: nothing else may navigate now.
    bool leaving_ = false;
    std::string tilesLanguage_;  // the language the tiles were built in
};

}  // namespace smudge
