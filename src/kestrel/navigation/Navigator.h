#pragma once

#include "display/DisplayObjectContainer.h"
#include "display/Event.h"
#include "kestrel/navigation/INavigator.h"
#include "kestrel/navigation/ViewScreenMeta.h"
#include "motion/Ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace display {
class Stage;
}

namespace kestrel {

// The stack of screens in the screen layer. Ordinary screens replace each other sideways; the
// one that was covered is disposed, kept in the stack and built again on the same object when
// the user comes back. A modal screen slides up over a screen that stays alive beneath it.
// The system back key pops while there is a screen to go back to, once the current screen lets it.
class Navigator final : public INavigator, public std::enable_shared_from_this<Navigator> {
public:
    // Every default transition: its eases and its duration in seconds.
    static inline motion::EaseFunction TransitionInFunction = motion::Ease::quartOut;
    static inline motion::EaseFunction TransitionOutFunction = motion::Ease::quartOut;
    static inline double TransitionDuration = 0.5;

    static std::shared_ptr<Navigator> make(std::shared_ptr<display::DisplayObjectContainer> container);

    signals::Signal<std::shared_ptr<IViewScreen>>& onNavigatedTo() override { return onNavigatedTo_; }
    void pushScreen(const std::string& action, ScreenClass screenClass) override;
    void pushModalScreen(ScreenClass screenClass) override;
    void pop() override;
    void popToRoot() override;
    std::shared_ptr<IViewScreen> currentScreen() const override;
    std::string currentScreenClassName() const override;

    // Asked first at every back key; true when it has used the key, which then does nothing more.
    // The dialogs use it: back closes the topmost one before it may leave a screen.
    void setBackKeyHandler(std::function<bool()> handler) { backKeyHandler_ = std::move(handler); }

    // The app is ending: every screen is released, the topmost first, the stack is emptied and
    // the keys go unheard.
    void disposeAll();

    // The screens alive now, the current one first, then each one kept alive beneath a modal screen.
    std::vector<std::shared_ptr<IViewScreen>> liveScreens() const;

    // Bottom first: the root at index 0, the current screen last.
    const std::vector<std::shared_ptr<ViewScreenMeta>>& stack() const { return stack_; }

private:
    explicit Navigator(std::shared_ptr<display::DisplayObjectContainer> container);
    void listenToKeys();
    void attachToStage(display::Stage* stage);
    void onKeyDown(display::Event& event);

    void toggleEnabled(ViewScreenMeta& entry, bool enabled);
    void addNew(ScreenClass screenClass);
    void showCurrent(const std::string& action);
    void dismissHiddenScreen();
    void removeView(ViewScreenMeta& entry);

    std::shared_ptr<display::DisplayObjectContainer> container_;
    std::vector<std::shared_ptr<ViewScreenMeta>> stack_;
    std::shared_ptr<ViewScreenMeta> leaving_;  // the entry the navigation in progress leaves
    signals::Signal<std::shared_ptr<IViewScreen>> onNavigatedTo_;
    display::Stage* keyStage_ = nullptr;  // the stage whose keys we hear, compared only
    std::weak_ptr<display::DisplayObject> keyStageRef_;
    display::ListenerId keyListener_ = 0;
    std::function<bool()> backKeyHandler_;
    // From the start of a navigation until its new screen has appeared (or the popped one has
    // gone): the back key then waits, so that a second navigation never runs over the first.
    bool transitioning_ = false;
};

}  // namespace kestrel
