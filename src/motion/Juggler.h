#pragma once

#include "display/DisplayObject.h"
#include "motion/NumericProperty.h"
#include "motion/Tween.h"
#include "motion/TweenVars.h"
#include "signals/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace motion {

class Timer;

// The app's one clock. The host advances it every frame with the elapsed milliseconds (a script
// or a test advances it by hand), and everything that moves with time runs from it: tweens,
// delayed calls and repeating timers. Within one advance everything due is handled in time order,
// each at its own moment, so the outcome does not depend on the frame rate.
//
// Two clocks tick inside: timers follow every millisecond advanced; tweens and delayed calls
// follow only while the juggler is not paused (pauseAll freezes them where they stand).
//
// Durations and delays of tweens and delayed calls are in seconds; advance(), now() and timers
// count milliseconds.
class Juggler final {
public:
    Juggler() = default;
    ~Juggler();
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // The process-wide clock that the host advances.
    static Juggler& main();

    // Lets `ms` milliseconds pass. Not reentrant: a callback may not advance its own juggler.
    void advance(double ms);
    // Milliseconds advanced since construction or the last reset.
    double now() const { return now_; }
    // The milliseconds until the clock has something to do: 0 while a tween runs, since it moves
    // with every advance; else the wait for the next tween start, delayed call or timer tick; none
    // when nothing is on the clock. A host may let the clock rest that long.
    std::optional<double> msUntilWork() const;
    // Work came onto the clock (a tween, a delayed call, a started timer, a resume): a host that
    // lets the clock rest advances it again.
    signals::Signal<> workAdded;
    // Every advance, once everything due in it has run: for what follows the clock's time without
    // putting work on it, so that the clock may still rest (a silent sound output).
    signals::Signal<> advanced;

    // Moves the object from where it stands (when the tween starts, after its delay) to `vars`.
    std::shared_ptr<Tween> to(const std::shared_ptr<display::DisplayObject>& target, double seconds,
                              TweenVars vars);
    // Puts the object at `vars` at once and moves it back to where it stands now.
    std::shared_ptr<Tween> from(const std::shared_ptr<display::DisplayObject>& target, double seconds,
                                TweenVars vars);
    // Moves a numeric property to `value`; `vars` gives timing only (no display properties).
    std::shared_ptr<Tween> to(const NumericProperty& property, double seconds, double value,
                              TweenVars vars = {});

    // The same tween over a list of objects, each starting `staggerSeconds` after the one before.
    // onCompleteAll runs once every one of them has completed.
    template <typename Objects>
    std::vector<std::shared_ptr<Tween>> staggerTo(const Objects& targets, double seconds, TweenVars vars,
                                                  double staggerSeconds,
                                                  std::function<void()> onCompleteAll = {}) {
        return stagger(displayList(targets), seconds, std::move(vars), staggerSeconds,
                       std::move(onCompleteAll), false);
    }
    template <typename Objects>
    std::vector<std::shared_ptr<Tween>> staggerFrom(const Objects& targets, double seconds, TweenVars vars,
                                                    double staggerSeconds,
                                                    std::function<void()> onCompleteAll = {}) {
        return stagger(displayList(targets), seconds, std::move(vars), staggerSeconds,
                       std::move(onCompleteAll), true);
    }

    // Calls `callback` once after `seconds`.
    std::shared_ptr<DelayedCall> delayedCall(double seconds, std::function<void()> callback);

    // Stops every tween of the object where it stands (no completion callbacks).
    template <typename T>
    void killTweensOf(const T* target) {
        killTweensOfKey(identityOf(target));
    }
    template <typename T>
    bool isTweening(const T* target) const {
        return isTweeningKey(identityOf(target));
    }

    // Freezes every tween and delayed call where it stands; resumeAll lets them go on from there.
    // Repeating timers keep running. Pausing twice, or resuming a running juggler, does nothing.
    void pauseAll() { paused_ = true; }
    void resumeAll();
    bool paused() const { return paused_; }

    // Drops every tween and delayed call, stops every timer and sets the clock back to 0.
    void reset();

private:
    friend class Timer;

    template <typename Objects>
    static std::vector<std::shared_ptr<display::DisplayObject>> displayList(const Objects& targets) {
        std::vector<std::shared_ptr<display::DisplayObject>> list;
        for (const auto& t : targets) list.push_back(t);
        return list;
    }
    std::vector<std::shared_ptr<Tween>> stagger(std::vector<std::shared_ptr<display::DisplayObject>> targets,
                                                double seconds, TweenVars vars, double staggerSeconds,
                                                std::function<void()> onCompleteAll, bool isFrom);
    std::shared_ptr<Tween> add(std::shared_ptr<Tween> tween);
    void killTweensOfKey(const void* key);
    bool isTweeningKey(const void* key) const;

    struct Due {
        double at;  // on the whole clock
        std::uint64_t seq;
        std::shared_ptr<Tween> tween;
        std::shared_ptr<DelayedCall> call;
        Timer* timer = nullptr;
        bool operator<(const Due& o) const { return at < o.at || (at == o.at && seq < o.seq); }
    };
    std::optional<Due> nextDue() const;
    void moveTo(double at);
    void fire(const Due& due);
    void purge();

    void attachTimer(Timer& timer);
    void detachTimer(Timer& timer);
    void startTimer(Timer& timer);

    double now_ = 0;        // every millisecond advanced
    double activeNow_ = 0;  // the milliseconds advanced while not paused
    bool paused_ = false;
    bool advancing_ = false;
    std::uint64_t nextSeq_ = 0;
    std::vector<std::shared_ptr<Tween>> tweens_;  // in order of creation, which is the order of update
    std::vector<std::shared_ptr<DelayedCall>> calls_;
    std::vector<Timer*> timers_;  // every timer on this clock; each takes itself out when destroyed
};

}  // namespace motion
