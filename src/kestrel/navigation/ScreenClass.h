#pragma once

#include "display/DisplayObjectContainer.h"
#include "kestrel/navigation/IViewScreen.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

namespace kestrel {

// A screen as it is named to the navigator: its class and the constructor arguments it gets,
// from none up to six. The navigator constructs the screen itself, once per stack entry.
class ScreenClass final {
public:
    // The one screen object, seen as a screen and as the container it is in the screen layer.
    struct Instance {
        std::shared_ptr<IViewScreen> screen;
        std::shared_ptr<display::DisplayObjectContainer> view;
    };

    template <class Screen, class... Args>
    static ScreenClass of(Args&&... args) {
        static_assert(sizeof...(Args) <= 6, "too many arguments in GetScreenInstance");
        static_assert(std::is_base_of_v<IViewScreen, Screen>, "a screen class must implement IViewScreen");
        static_assert(std::is_base_of_v<display::DisplayObjectContainer, Screen>,
                      "screen parameter should be a DisplayObjectContainer");
        return ScreenClass([arguments = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...)] {
            auto screen =
                std::apply([](const auto&... a) { return std::make_shared<Screen>(a...); }, arguments);
            return Instance{screen, screen};
        });
    }

    Instance construct() const { return construct_(); }

private:
    explicit ScreenClass(std::function<Instance()> construct) : construct_(std::move(construct)) {}
    std::function<Instance()> construct_;  // holds the arguments
};

}  // namespace kestrel
