/*
 * Runs the attempts of a recogniser. A press on the target subscribes to the stage's moves and
 * releases, which are handed to the subclass hooks; the hooks decide through setState, which
 * dispatches the matching signal, or leave the decision to the single wait timer. Subscribers may
 * drop the last reference during a dispatch, so the entry points hold a shared pointer to
 * themselves.
 */
#include "gestures/Gesture.h"

#include "display/Stage.h"

#include <cmath>
#include <stdexcept>

namespace gestures {

Gesture::Gesture(const std::shared_ptr<display::DisplayObject>& target, motion::Juggler& juggler)
    : target_(target), juggler_(juggler) {
    if (!target) throw std::invalid_argument("A gesture needs a target");
    // The callback holds a bare this, so dispose, which the destructor also runs, has to remove
    // it.
    downListener_ = target->addEventListener(display::EventType::PointerDown,
                                             [this](display::Event& event) { onPointerDown(event); });
}

Gesture::~Gesture() { dispose(); }

void Gesture::setEnabled(bool enabled) {
    if (enabled_ == enabled || disposed_) return;
    enabled_ = enabled;
    if (enabled) return;
    auto keepAlive = weak_from_this().lock();
    unfollow();
    cancelWait();
    touches_ = 0;
    if (state_ == GestureState::Began || state_ == GestureState::Changed) {
        setState(GestureState::Cancelled);
    } else if (state_ == GestureState::Possible) {
        // An undecided attempt ends without a signal; a half-finished double tap forgets its first
        // tap.
        resetAttempt();
    }
}

void Gesture::dispose() {
    if (disposed_) return;
    disposed_ = true;
    enabled_ = false;
    unfollow();
    cancelWait();
    if (auto target = target_.lock()) target->removeEventListener(downListener_);
    target_.reset();
    began.unsubscribeAll();
    changed.unsubscribeAll();
    ended.unsubscribeAll();
    recognized.unsubscribeAll();
    failed.unsubscribeAll();
    cancelled.unsubscribeAll();
}

void Gesture::setState(GestureState state) {
    // Changed may repeat, as successive moves report it; other repeated states are ignored.
    if (state_ == state && state != GestureState::Changed) return;
    state_ = state;
    // Stopped before the dispatch, so a pending timeout cannot decide the attempt a second time.
    if (isFinal(state)) cancelWait();
    auto keepAlive = weak_from_this().lock();
    switch (state) {
        case GestureState::Possible:
            break;
        case GestureState::Began:
            began.dispatch();
            break;
        case GestureState::Changed:
            changed.dispatch();
            break;
        case GestureState::Ended:
            ended.dispatch();
            break;
        case GestureState::Recognized:
            recognized.dispatch();
            break;
        case GestureState::Failed:
            failed.dispatch();
            break;
        case GestureState::Cancelled:
            cancelled.dispatch();
            break;
    }
}

void Gesture::wait(double ms, std::function<void()> then) {
    cancelWait();
    afterWait_ = std::move(then);
    waitTimer_ = std::make_unique<motion::Timer>(ms, juggler_);
    waitTimer_->tick.subscribe([this] {
        waitTimer_->stop();
        // Moved out before the call, so that the callback can start a new wait without it being
        // erased afterwards.
        auto then = std::move(afterWait_);
        afterWait_ = nullptr;
        auto keepAlive = weak_from_this().lock();
        if (then) then();
    });
    waitTimer_->start();
}

void Gesture::cancelWait() {
    if (waitTimer_) waitTimer_->stop();
    afterWait_ = nullptr;
}

double Gesture::distance(display::Point a, display::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Gesture::isFinal(GestureState state) {
    return state == GestureState::Ended || state == GestureState::Recognized ||
           state == GestureState::Failed || state == GestureState::Cancelled;
}

bool Gesture::followsMoves() const { return !isFinal(state_); }

void Gesture::onPointerDown(display::Event& event) {
    // While one press is followed, further presses are ignored.
    if (!enabled_ || stage_) return;
    auto* pointer = dynamic_cast<display::PointerEvent*>(&event);
    auto target = target_.lock();
    if (!pointer || !target || !target->stage()) return;
    auto keepAlive = weak_from_this().lock();
    // A decided state lasts until the next press. Between the taps of a double tap the state is
    // still Possible, so the tap count survives.
    if (isFinal(state_)) {
        state_ = GestureState::Possible;
        resetAttempt();
    }
    touches_ = 1;
    location_ = pointer->stagePoint();
    // Followed first, because pressed may dispatch to a subscriber that disables or disposes the
    // recogniser, and that has to find the subscriptions to undo them.
    follow(*target->stage());
    pressed(location_);
}

void Gesture::onPointerMove(display::Point p) {
    location_ = p;
    auto keepAlive = weak_from_this().lock();
    if (followsMoves()) moved(p);
}

void Gesture::onPointerUp(display::Point p) {
    location_ = p;
    touches_ = 0;
    auto keepAlive = weak_from_this().lock();
    // Unfollowed before the hook runs, so the recogniser can already take a new press when the
    // signal goes out.
    unfollow();
    if (followsMoves()) released(p);
}

void Gesture::follow(display::Stage& stage) {
    stage_ = &stage;
    stageRef_ = stage.weak_from_this();
    stageShared_ = !stageRef_.expired();
    moveSubscription_ = stage.stagePointerMove.subscribe([this](display::Point p) { onPointerMove(p); });
    upSubscription_ = stage.stagePointerUp.subscribe([this](display::Point p) { onPointerUp(p); });
}

void Gesture::unfollow() {
    if (!stage_) return;
    // A shared stage that is gone took its signals with it, so only the pointer is dropped. For a
    // stage never held by a shared_ptr, an expired reference says nothing.
    if (!stageShared_ || !stageRef_.expired()) {
        stage_->stagePointerMove.unsubscribe(moveSubscription_);
        stage_->stagePointerUp.unsubscribe(upSubscription_);
    }
    stage_ = nullptr;
    stageRef_.reset();
}

}  // namespace gestures
