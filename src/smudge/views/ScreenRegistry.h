#pragma once

#include "kestrel/navigation/INavigator.h"

#include <functional>
#include <optional>
#include <string>

namespace smudge {

// The screens that are opened by class name: the four painter screens (from the home screen with
// a new picture, from the gallery with a saved one, by the name the gallery list stores), the
// gallery and the terms of use (from the parental gate). Each of them adds itself at start-up, so the screens that open them never have to know
// their classes; a name that nothing has added opens nothing, and the current screen stays.
class ScreenRegistry final {
public:
    ScreenRegistry() = delete;

    static constexpr const char* CollageScreen = "CollageScreen";
    static constexpr const char* SplatterScreen = "SplatterScreen";
    static constexpr const char* PosterScreen = "PosterScreen";
    static constexpr const char* BloomScreen = "BloomScreen";
    static constexpr const char* GalleryScreen = "GalleryScreen";
    static constexpr const char* PolicyScreen = "PolicyScreen";

    // Pushes the screen; a painter screen opens the saved picture of that id, or a new one.
    using Opener = std::function<void(kestrel::INavigator&, const std::optional<std::string>& snapshotId)>;

    // Replaces an opener already registered under the name.
    static void add(const std::string& screenClass, Opener opener);
    // A painter screen, constructed with the id of the picture it opens.
    template <class Screen>
    static void addPainter(const std::string& screenClass) {
        add(screenClass, [](kestrel::INavigator& navigator, const std::optional<std::string>& snapshotId) {
            navigator.push<Screen>(snapshotId);
        });
    }
    static void remove(const std::string& screenClass);
    static bool has(const std::string& screenClass);
    // False, and nothing happens, when the name has no screen.
    static bool open(const std::string& screenClass, kestrel::INavigator& navigator,
                     const std::optional<std::string>& snapshotId = std::nullopt);
};

}  // namespace smudge
