/*
 * Keeps a stack of screen entries and carries out pushes and pops as transitions that end later. A
 * navigation notes the screen being left in leaving_, sets transitioning_, builds the other screen
 * where needed and starts both animations; the shown or hidden signal then clears the flag, drops
 * or releases the old screen and gives input to the other. A back key travels from the stage
 * listener through the screen's askToGoBack to pop. Callbacks hold the navigator weakly and do
 * nothing once it is gone.
 */
#include "kestrel/navigation/Navigator.h"

#include "display/Stage.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "kestrel/utils/ListUtil.h"

#include <stdexcept>

namespace kestrel {

std::shared_ptr<Navigator> Navigator::make(std::shared_ptr<display::DisplayObjectContainer> container) {
    std::shared_ptr<Navigator> navigator(new Navigator(std::move(container)));
    // Done here and not in the constructor, because weak_from_this is empty until a shared_ptr
    // owns the object.
    navigator->listenToKeys();
    return navigator;
}

Navigator::Navigator(std::shared_ptr<display::DisplayObjectContainer> container)
    : container_(std::move(container)) {}

void Navigator::listenToKeys() {
    // Weakly: the listeners outlive nothing they would keep alive.
    std::weak_ptr<Navigator> self = weak_from_this();
    container_->addEventListener(display::EventType::AddedToStage, [self](display::Event&) {
        if (auto navigator = self.lock()) navigator->attachToStage(navigator->container_->stage());
    });
    container_->addEventListener(display::EventType::RemovedFromStage, [self](display::Event&) {
        if (auto navigator = self.lock()) navigator->attachToStage(nullptr);
    });
    // The container may be on a stage already, and then no AddedToStage event announces it.
    attachToStage(container_->stage());
}

// Moves the single key listener from one stage to another; null only removes it. The same stage
// returns early, which prevents a second listener. The old stage is reached through a weak
// reference because it may be gone by now.
void Navigator::attachToStage(display::Stage* stage) {
    if (stage == keyStage_) return;
    if (auto old = keyStageRef_.lock()) old->removeEventListener(keyListener_);
    keyStage_ = stage;
    keyStageRef_.reset();
    if (!stage) return;
    keyStageRef_ = stage->weak_from_this();
    std::weak_ptr<Navigator> self = weak_from_this();
    keyListener_ = stage->addEventListener(display::EventType::KeyDown, [self](display::Event& event) {
        if (auto navigator = self.lock()) navigator->onKeyDown(event);
    });
}

void Navigator::onKeyDown(display::Event& event) {
    auto* key = dynamic_cast<display::KeyEvent*>(&event);
    if (!key || key->key() != display::Key::Back) return;
    if (backKeyHandler_ && backKeyHandler_()) {
        event.stopImmediatePropagation();
        return;
    }
    // On the root screen the event is left to other listeners. With a screen to go back to it is
    // consumed even during a transition, when the press is simply dropped.
    if (stack_.size() < 2) return;
    event.stopImmediatePropagation();
    if (transitioning_) return;
    auto screen = currentScreen();
    std::weak_ptr<Navigator> self = weak_from_this();
    std::weak_ptr<IViewScreen> pressedOn = screen;
    screen->askToGoBack([self, pressedOn] {
        // The answer may come late: back leaves only the screen it was pressed on, and never runs
        // over another navigation.
        auto navigator = self.lock();
        auto from = pressedOn.lock();
        if (!navigator || !from || navigator->currentScreen() != from || navigator->transitioning_ ||
            navigator->stack_.size() < 2)
            return;
        navigator->pop();
    });
}

void Navigator::toggleEnabled(ViewScreenMeta& entry, bool enabled) {
    auto view = entry.view();
    auto screen = entry.instance();
    if (!view || !screen) return;
    view->setMouseEnabled(enabled);
    view->setMouseChildren(enabled);
    if (enabled)
        screen->onResume();
    else
        screen->onPause();
}

// The screen joins the stack built but hidden and disabled, so its onPause runs before its first
// onResume. showCurrent makes it visible, and its shown signal enables it.
void Navigator::addNew(ScreenClass screenClass) {
    auto entry = std::make_shared<ViewScreenMeta>(std::move(screenClass));
    auto screen = entry->instance();
    screen->create();
    if (auto bar = screen->navigationToolbar()) bar->build();
    auto view = entry->view();
    view->setVisible(false);
    container_->addChild(view);
    toggleEnabled(*entry, false);
    stack_.push_back(entry);
}

void Navigator::showCurrent(const std::string& action) {
    auto current = stack_.back();
    auto screen = current->instance();
    current->view()->setVisible(true);
    std::weak_ptr<Navigator> self = weak_from_this();
    // A modal screen leaves the one beneath it in place, so only an ordinary push dismisses what
    // it covers.
    if (!current->modal()) {
        screen->shown().subscribeOnce([self] {
            if (auto navigator = self.lock()) navigator->dismissHiddenScreen();
        });
    }
    screen->shown().subscribeOnce([self] {
        if (auto navigator = self.lock()) navigator->transitioning_ = false;
    });
    screen->show(action);
    // Subscribed after show: a screen that announces itself from within show stays disabled.
    std::weak_ptr<ViewScreenMeta> entry = current;
    screen->shown().subscribeOnce([self, entry] {
        auto navigator = self.lock();
        auto shownEntry = entry.lock();
        if (navigator && shownEntry) navigator->toggleEnabled(*shownEntry, true);
    });
    onNavigatedTo_.dispatch(screen);
}

void Navigator::removeView(ViewScreenMeta& entry) {
    auto view = entry.view();
    if (view && view->parent() == container_.get()) container_->removeChild(*view);
}

// Ends a push or a pop for the screen being left. After a pop that screen is still on top of the
// stack and goes for good. After a push it lies under the new one and keeps its entry only if it
// is not modal and has history: pushing C over [A, B] gives [A, B, C] when B has history, else [A,
// C].
void Navigator::dismissHiddenScreen() {
    if (!leaving_) return;
    // Emptied before anything is disposed, so a repeated call finds nothing to do.
    auto leaving = std::move(leaving_);
    leaving_.reset();
    auto screen = leaving->instance();
    removeView(*leaving);
    if (leaving == stack_.back() || leaving->modal() || !screen || !screen->historyEnabled()) {
        ListUtil::tryRemoveItem(stack_, leaving);
        leaving->dispose();
    } else {
        // Covered, with history: released now, built again on the same object when we come back.
        screen->dispose();
    }
}

void Navigator::pushScreen(const std::string& action, ScreenClass screenClass) {
    leaving_ = stack_.empty() ? nullptr : stack_.back();
    transitioning_ = true;
    addNew(std::move(screenClass));
    if (leaving_) {
        toggleEnabled(*leaving_, false);
        leaving_->instance()->hide(action);
    }
    showCurrent(action);
}

void Navigator::pushModalScreen(ScreenClass screenClass) {
    if (stack_.empty()) throw std::logic_error("pushModal needs a screen to cover");
    auto covered = stack_.back();
    leaving_ = covered;
    transitioning_ = true;
    toggleEnabled(*covered, false);
    addNew(std::move(screenClass));
    showCurrent(PushModalAction);
    covered->instance()->hide(PushModalAction);
}

void Navigator::pop() {
    if (stack_.size() < 2) throw std::logic_error("pop needs a screen to go back to");
    auto leaving = stack_.back();
    auto previous = stack_[stack_.size() - 2];
    leaving_ = leaving;
    transitioning_ = true;
    toggleEnabled(*leaving, false);

    auto previousScreen = previous->instance();
    std::string action;
    if (leaving->modal()) {
        action = PopModalAction;
    } else {
        action = PopAction;
        // An ordinary push released this screen, so it is built again, and its view goes in at
        // index 0, beneath the one leaving. Under a modal it stayed built and needs neither.
        previousScreen->create();
        if (auto bar = previousScreen->navigationToolbar()) bar->build();
        auto view = previous->view();
        container_->addChildAt(view, 0);
        view->setVisible(true);
    }
    onNavigatedTo_.dispatch(previousScreen);

    std::weak_ptr<Navigator> self = weak_from_this();
    std::weak_ptr<ViewScreenMeta> below = previous;
    // Subscribed before hide, so a screen that hides at once is still caught. Until hidden fires,
    // the leaving screen stays on top of the stack and currentScreen returns it, although
    // onNavigatedTo has already named the previous one.
    leaving->instance()->hidden().subscribeOnce([self, below] {
        auto navigator = self.lock();
        if (!navigator) return;
        navigator->transitioning_ = false;
        navigator->dismissHiddenScreen();
        if (auto entry = below.lock()) navigator->toggleEnabled(*entry, true);
    });
    leaving->instance()->hide(action);
    previousScreen->show(action);
}

// Cuts the stack to its root and top, then pops once: [A, B, C, D] becomes [A, D], and the
// transition runs from D straight to A. With fewer than two screens pop throws.
void Navigator::popToRoot() {
    if (!stack_.empty() && stack_.back()->modal())
        throw std::logic_error("popToRoot is not supported from a modal screen. Use pop() instead");
    // The screens between were disposed when they were covered; their entries simply go.
    if (stack_.size() > 2) stack_.erase(stack_.begin() + 1, stack_.end() - 1);
    pop();
}

// Keys are cut off first, and with leaving_ empty a late shown signal dismisses nothing. Screens
// go from the top down, each taken off the stack before its dispose runs.
void Navigator::disposeAll() {
    attachToStage(nullptr);
    leaving_.reset();
    while (!stack_.empty()) {
        auto entry = stack_.back();
        stack_.pop_back();
        removeView(*entry);
        entry->dispose();
    }
}

// Top first, down to and including the first screen that is not modal: [A, B, M] with only M modal
// gives M, B.
std::vector<std::shared_ptr<IViewScreen>> Navigator::liveScreens() const {
    std::vector<std::shared_ptr<IViewScreen>> live;
    for (auto entry = stack_.rbegin(); entry != stack_.rend(); ++entry) {
        live.push_back((*entry)->instance());
        if (!(*entry)->modal()) break;
    }
    return live;
}

std::shared_ptr<IViewScreen> Navigator::currentScreen() const {
    return stack_.empty() ? nullptr : stack_.back()->instance();
}

std::string Navigator::currentScreenClassName() const {
    if (stack_.empty()) return "";
    auto view = stack_.back()->view();
    return view ? view->className() : "";
}

}  // namespace kestrel
