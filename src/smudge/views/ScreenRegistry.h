#pragma once

#include <functional>
#include <string>

namespace kestrel {
class INavigator;
}

namespace smudge {

// The screens that the home screen opens by class name: the four painter screens and the
// gallery. Each of them adds itself at start-up, so the home screen never has to know their
// classes; a name that nothing has added opens nothing, and the home screen stays.
class ScreenRegistry final {
public:
    ScreenRegistry() = delete;

    static constexpr const char* CollageScreen = "CollageScreen";
    static constexpr const char* SplatterScreen = "SplatterScreen";
    static constexpr const char* PosterScreen = "PosterScreen";
    static constexpr const char* BloomScreen = "BloomScreen";
    static constexpr const char* GalleryScreen = "GalleryScreen";

    // Pushes the screen, without arguments (a painter screen with a new picture).
    using Opener = std::function<void(kestrel::INavigator&)>;

    // Replaces an opener already registered under the name.
    static void add(const std::string& screenClass, Opener opener);
    static void remove(const std::string& screenClass);
    static bool has(const std::string& screenClass);
    // False, and nothing happens, when the name has no screen.
    static bool open(const std::string& screenClass, kestrel::INavigator& navigator);
};

}  // namespace smudge
