#pragma once

#include "display/ColorTransform.h"
#include "display/DisplayObject.h"
#include "motion/Ease.h"
#include "motion/NumericProperty.h"
#include "motion/TweenVars.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace motion {

class Juggler;

// One running change of some properties of one object over time, made by a Juggler (`to`,
// `from`, the stagger functions). The juggler owns it; the handle lets a caller stop it. The
// target is held weakly: a tween whose object has been destroyed ends quietly.
class Tween final {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Stops the tween where it stands; its completion callback is not called.
    void kill() { state_ = State::Done; }
    // True until the tween has completed, been killed or lost its target.
    bool active() const { return state_ != State::Done; }

private:
    friend class Juggler;

    enum class State { Waiting, Running, Done };
    // What a channel drives; a numeric property tween has one Value channel.
    enum class Drive { X, Y, ScaleX, ScaleY, Width, Height, Alpha, Value };
    struct Channel {
        Drive drive;
        double from;
        double to;
        bool live = true;  // false once a newer tween of the same object took it over
    };
    struct TintChannel {
        std::optional<std::uint32_t> color;  // nullopt: back to no tint
        display::ColorTransform from;
        display::ColorTransform to;
        bool live = true;
    };

    Tween(std::shared_ptr<display::DisplayObject> object, double durationMs, const TweenVars& vars,
          bool isFrom, double startAt, std::uint64_t seq);
    Tween(const NumericProperty& property, double durationMs, double value, const TweenVars& vars,
          double startAt, std::uint64_t seq);

    bool targetAlive() const { return !owner_.expired(); }
    // On the active clock: when the tween starts, or when it ends once started.
    std::optional<double> due() const;
    // Takes the start values of a `to` tween from where the object stands now.
    void begin();
    void render(double activeNow);
    void finish();
    // Stops driving whatever `newer` drives too.
    void yieldTo(const Tween& newer);

    // Width drives the horizontal scale and height the vertical one, so they compete with them.
    static Drive slotOf(Drive drive);
    void apply(double eased, bool atEnd);
    double read(Drive drive) const;
    void write(Drive drive, double v) const;
    display::ColorTransform tintTarget(const display::ColorTransform& current) const;

    std::weak_ptr<const void> owner_;
    const void* key_;
    std::weak_ptr<display::DisplayObject> object_;  // empty for a numeric property tween
    std::optional<NumericProperty> property_;
    std::vector<Channel> channels_;
    std::optional<TintChannel> tint_;
    double durationMs_;
    double startAt_;
    EaseFunction ease_;
    bool yoyo_;
    bool isFrom_;
    std::function<void()> onComplete_;
    std::uint64_t seq_;
    State state_ = State::Waiting;
};

// A function called once after a delay on the juggler's clock; frozen while the juggler is paused.
class DelayedCall final {
public:
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    // The call will not happen.
    void kill() { active_ = false; }
    bool active() const { return active_; }

private:
    friend class Juggler;
    DelayedCall(double dueAt, std::function<void()> callback, std::uint64_t seq)
        : dueAt_(dueAt), callback_(std::move(callback)), seq_(seq) {}

    double dueAt_;  // on the active clock
    std::function<void()> callback_;
    std::uint64_t seq_;
    bool active_ = true;
};

}  // namespace motion
