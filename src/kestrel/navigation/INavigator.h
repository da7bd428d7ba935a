#pragma once

#include "kestrel/navigation/IModalViewScreen.h"
#include "kestrel/navigation/IViewScreen.h"
#include "kestrel/navigation/ScreenClass.h"
#include "signals/Signal.h"

#include <memory>
#include <string>
#include <type_traits>

namespace kestrel {

// The stack of screens. Screens are named by class and constructor arguments
// (`push<GalleryScreen>(backItem)`); the navigator constructs them itself.
class INavigator {
public:
    virtual ~INavigator() = default;

    // The transition actions handed to the screens' show and hide; screens may know others.
    static constexpr const char* PushAction = "PushAction";
    static constexpr const char* PopAction = "PopAction";
    static constexpr const char* PushModalAction = "PushModalAction";
    static constexpr const char* PopModalAction = "PopModalAction";

    // The screen that has become current, once per navigation.
    virtual signals::Signal<std::shared_ptr<IViewScreen>>& onNavigatedTo() = 0;

    template <class Screen, class... Args>
    void push(Args&&... args) {
        pushScreen(PushAction, ScreenClass::of<Screen>(std::forward<Args>(args)...));
    }
    template <class Screen, class... Args>
    void pushWithTransitionAction(const std::string& action, Args&&... args) {
        pushScreen(action, ScreenClass::of<Screen>(std::forward<Args>(args)...));
    }
    template <class Screen, class... Args>
    void pushModal(Args&&... args) {
        static_assert(std::is_base_of_v<IModalViewScreen, Screen>, "pushModal needs a modal screen class");
        pushModalScreen(ScreenClass::of<Screen>(std::forward<Args>(args)...));
    }

    virtual void pushScreen(const std::string& action, ScreenClass screenClass) = 0;
    virtual void pushModalScreen(ScreenClass screenClass) = 0;
    virtual void pop() = 0;
    virtual void popToRoot() = 0;

    // The screen on top of the stack, or null when nothing has been pushed.
    virtual std::shared_ptr<IViewScreen> currentScreen() const = 0;
    // Its class name without namespace ("" when there is none), as scripts name screens.
    virtual std::string currentScreenClassName() const = 0;
};

}  // namespace kestrel
