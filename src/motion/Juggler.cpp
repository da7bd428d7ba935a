/*
 * Runs the clock as an event loop: an advance finds the earliest due item among tweens, delayed
 * calls and timers, moves time up to it, fires it and looks again, so work that a callback adds
 * can still run in the same advance. Tweens and calls are timed on the active clock, timers on the
 * whole one, and the search brings both onto the whole clock. One sequence counter settles ties.
 * Ended entries stay in their lists, marked inactive, until the advance is over, so that a
 * callback never shrinks the tween list while it is walked by index.
 */
#include "motion/Juggler.h"

#include "motion/Timer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace motion {

namespace {

// Negative, NaN and infinite times count as 0, so they never reach the comparisons of due times.
double toMs(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds * 1000 : 0; }

}  // namespace

Juggler& Juggler::main() {
    static Juggler instance;
    return instance;
}

// The timers are not owned here and may outlive the clock, so each one is stopped and loses its
// pointer to it.
Juggler::~Juggler() {
    for (auto* timer : timers_) {
        timer->juggler_ = nullptr;
        timer->running_ = false;
    }
}

void Juggler::advance(double ms) {
    if (advancing_) throw std::logic_error("The juggler is already advancing");
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    advancing_ = true;
    // Clears the flag when a callback throws as well; otherwise every later advance would be
    // refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{advancing_};

    const double end = now_ + ms;
    // Searched anew after each item, since firing one can add, kill or start others. From 0, with
    // calls due at 30 and 70, advance(100) stops at 30, 70 and then 100. An item due exactly at
    // the end still fires, so advance(0) runs what is due now.
    while (auto due = nextDue()) {
        if (due->at > end) break;
        moveTo(due->at);
        fire(*due);
    }
    moveTo(end);
    purge();
    advanced.dispatch();
}

std::shared_ptr<Tween> Juggler::to(const std::shared_ptr<display::DisplayObject>& target, double seconds,
                                   TweenVars vars) {
    if (!target) throw std::invalid_argument("A tween needs a target");
    return add(std::shared_ptr<Tween>(
        new Tween(target, toMs(seconds), vars, false, activeNow_ + toMs(vars.delaySeconds()), nextSeq_++)));
}

std::shared_ptr<Tween> Juggler::from(const std::shared_ptr<display::DisplayObject>& target, double seconds,
                                     TweenVars vars) {
    if (!target) throw std::invalid_argument("A tween needs a target");
    return add(std::shared_ptr<Tween>(
        new Tween(target, toMs(seconds), vars, true, activeNow_ + toMs(vars.delaySeconds()), nextSeq_++)));
}

std::shared_ptr<Tween> Juggler::to(const NumericProperty& property, double seconds, double value,
                                   TweenVars vars) {
    if (!vars.values().empty() || vars.hasTint())
        throw std::invalid_argument("A property tween moves its property only");
    return add(std::shared_ptr<Tween>(
        new Tween(property, toMs(seconds), value, vars, activeNow_ + toMs(vars.delaySeconds()), nextSeq_++)));
}

std::vector<std::shared_ptr<Tween>> Juggler::stagger(
    std::vector<std::shared_ptr<display::DisplayObject>> targets, double seconds, TweenVars vars,
    double staggerSeconds, std::function<void()> onCompleteAll, bool isFrom) {
    std::vector<std::shared_ptr<Tween>> tweens;
    if (targets.empty()) {
        if (onCompleteAll) onCompleteAll();
        return tweens;
    }
    auto remaining = std::make_shared<std::size_t>(targets.size());
    auto own = vars.completion();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        TweenVars each = vars;
        // With a delay of 0.2, a step of 0.1 and three targets, the tweens start after 0.2, 0.3
        // and 0.4 seconds.
        each.delay(vars.delaySeconds() + static_cast<double>(i) * staggerSeconds);
        // The tweens share one countdown, and each runs the completion from `vars` before it
        // counts. Only completions count: a tween that is killed or loses its target keeps
        // onCompleteAll from running.
        if (onCompleteAll) {
            each.onComplete([own, remaining, onCompleteAll] {
                if (own) own();
                if (--*remaining == 0) onCompleteAll();
            });
        }
        tweens.push_back(isFrom ? from(targets[i], seconds, each) : to(targets[i], seconds, each));
    }
    return tweens;
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(double seconds, std::function<void()> callback) {
    auto call = std::shared_ptr<DelayedCall>(
        new DelayedCall(activeNow_ + toMs(seconds), std::move(callback), nextSeq_++));
    calls_.push_back(call);
    workAdded.dispatch();
    return call;
}

std::shared_ptr<Tween> Juggler::add(std::shared_ptr<Tween> tween) {
    tweens_.push_back(tween);
    workAdded.dispatch();
    return tween;
}

void Juggler::resumeAll() {
    if (!paused_) return;
    paused_ = false;
    workAdded.dispatch();
}

std::optional<double> Juggler::msUntilWork() const {
    if (!paused_)
        for (const auto& tween : tweens_)
            if (tween->state_ == Tween::State::Running) return 0.0;
    // While paused, the search leaves out tweens and calls, so only timers limit the wait.
    if (const auto due = nextDue()) return std::max(0.0, due->at - now_);
    return std::nullopt;
}

void Juggler::killTweensOfKey(const void* key) {
    if (!key) return;
    for (auto& tween : tweens_) {
        if (tween->key_ == key) tween->kill();
    }
}

bool Juggler::isTweeningKey(const void* key) const {
    if (!key) return false;
    // Ended tweens remain listed until the purge, so being in the list is not enough.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [key](const auto& t) { return t->key_ == key && t->active() && t->targetAlive(); });
}

void Juggler::reset() {
    if (advancing_) throw std::logic_error("The juggler cannot be reset while it advances");
    // Killed before the lists are cleared, because callers may still hold these tweens and calls.
    for (auto& tween : tweens_) tween->kill();
    for (auto& call : calls_) call->kill();
    tweens_.clear();
    calls_.clear();
    for (auto* timer : timers_) timer->running_ = false;
    now_ = 0;
    activeNow_ = 0;
    paused_ = false;
}

std::optional<Juggler::Due> Juggler::nextDue() const {
    std::optional<Due> best;
    auto consider = [&best](Due due) {
        if (!best || due < *best) best = std::move(due);
    };
    if (!paused_) {
        // The active clock runs with the whole clock until something pauses it.
        for (const auto& tween : tweens_) {
            // After 400 ms of pause, now_ may be 1000 and activeNow_ 600; a tween due at 700 on
            // the active clock is then due at 1100 on the whole one.
            if (auto at = tween->due())
                consider({now_ + (*at - activeNow_), tween->seq_, tween, nullptr, nullptr});
        }
        for (const auto& call : calls_) {
            if (call->active_)
                consider({now_ + (call->dueAt_ - activeNow_), call->seq_, nullptr, call, nullptr});
        }
    }
    for (auto* timer : timers_) {
        if (timer->running_) consider({timer->nextDue(), timer->seq_, nullptr, nullptr, timer});
    }
    return best;
}

void Juggler::moveTo(double at) {
    // Several items due at one moment move the clock, and render the running tweens, only once.
    if (at <= now_) return;
    double delta = at - now_;
    now_ = at;
    if (paused_) return;
    activeNow_ += delta;
    // By index: a numeric property's setter may start tweens of its own.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // A copy, since a tween added during the render may reallocate the list.
        auto tween = tweens_[i];
        if (tween->state_ != Tween::State::Running) continue;
        if (!tween->targetAlive()) {
            tween->state_ = Tween::State::Done;
            continue;
        }
        tween->render(activeNow_);
    }
}

void Juggler::fire(const Due& due) {
    if (const auto& tween = due.tween) {
        if (!tween->active()) return;
        if (!tween->targetAlive()) {
            tween->state_ = Tween::State::Done;
            return;
        }
        if (tween->state_ == Tween::State::Waiting) {
            tween->begin();
            // The newest tween of a property wins: older ones stop driving it but keep their time
            // and their completion.
            for (auto& other : tweens_) {
                if (other != tween && other->key_ == tween->key_ && other->state_ == Tween::State::Running)
                    other->yieldTo(*tween);
            }
            tween->render(activeNow_);
            return;
        }
        tween->finish();
        // Moved out, so that it can run only once and its captures are released afterwards.
        if (auto callback = std::move(tween->onComplete_)) callback();
        return;
    }
    if (const auto& call = due.call) {
        if (!call->active_) return;
        // Cleared first, so that a callback that throws is not called again at the next advance.
        call->active_ = false;
        if (auto callback = std::move(call->callback_)) callback();
        return;
    }
    Timer* timer = due.timer;
    // A property setter run by moveTo may have destroyed the timer since the search, so the
    // pointer is looked up before it is dereferenced.
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end() || !timer->running_) return;
    // Counted before the dispatch, so that a handler restarting the timer keeps its count of 0.
    // The new sequence number puts the timer behind everything already waiting for the same
    // moment.
    ++timer->ticks_;
    timer->seq_ = nextSeq_++;
    timer->tick.dispatch();  // the timer may be gone after this
}

void Juggler::purge() {
    std::erase_if(tweens_, [](const auto& t) { return !t->active(); });
    std::erase_if(calls_, [](const auto& c) { return !c->active(); });
}

void Juggler::attachTimer(Timer& timer) { timers_.push_back(&timer); }

void Juggler::detachTimer(Timer& timer) { std::erase(timers_, &timer); }

void Juggler::startTimer(Timer& timer) {
    // Starting a running timer begins its count again from the present moment.
    timer.running_ = true;
    timer.startedAt_ = now_;
    timer.ticks_ = 0;
    timer.seq_ = nextSeq_++;
    workAdded.dispatch();
}

}  // namespace motion
