#pragma once

#include "kestrel/navigation/INavigator.h"

#include <functional>
#include <optional>
#include <memory>
#include <string>

namespace display {
class DisplayObject;
}

namespace smudge {

// The screens that are opened by name: the five painter screens (from the home screen with a new
// picture, from the gallery with a saved one, by the name the gallery list stores), the gallery
// (from the home screen, and from a painter screen with a way back to it) and the terms of use
// (from the parental gates). Each of them adds itself at start-up, so the screens that open them
// never have to know their classes; a name that nothing has added opens nothing, and the current
// screen stays. The names are stored with every saved picture: they never change, whatever the
// classes are called.
class ScreenRegistry final {
public:
    ScreenRegistry() = delete;

    static constexpr const char* CollageScreen = "CollageScreen";
    static constexpr const char* SplatterScreen = "SplatterScreen";
    static constexpr const char* PosterScreen = "PosterScreen";
    static constexpr const char* BloomScreen = "BloomScreen";
    static constexpr const char* FreeScreen = "FreeScreen";
    static constexpr const char* GalleryScreen = "GalleryScreen";
    static constexpr const char* PolicyScreen = "PolicyScreen";

    // What the opening screen hands over; each screen reads its own part.
    struct Arguments {
        Arguments() = default;
        // For a painter screen: a picture id alone is all it takes.
        Arguments(std::optional<std::string> picture) : snapshotId(std::move(picture)) {}
        static Arguments withBackItem(std::shared_ptr<display::DisplayObject> item) {
            Arguments arguments;
            arguments.backItem = std::move(item);
            return arguments;
        }

        // A painter screen: the saved picture it opens, or none for a new one.
        std::optional<std::string> snapshotId;
        // The gallery opened from a painter screen: the toolbar item that leads back to it.
        std::shared_ptr<display::DisplayObject> backItem;
    };
    using Opener = std::function<void(kestrel::INavigator&, const Arguments&)>;

    // Replaces an opener already registered under the name.
    static void add(const std::string& screenName, Opener opener);
    // A painter screen, constructed with the id of the picture it opens.
    template <class Screen>
    static void addPainter(const std::string& screenName) {
        add(screenName, [](kestrel::INavigator& navigator, const Arguments& arguments) {
            navigator.push<Screen>(arguments.snapshotId);
        });
    }
    static void remove(const std::string& screenName);
    static bool has(const std::string& screenName);
    // False, and nothing happens, when the name has no screen.
    static bool open(const std::string& screenName, kestrel::INavigator& navigator,
                     const Arguments& arguments = {});
};

}  // namespace smudge
