#pragma once

#include "motion/Ease.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace motion {

// The display properties a tween can move.
enum class TweenProperty { X, Y, ScaleX, ScaleY, Width, Height, Alpha };

// What a tween changes and how: end values (or start values for a `from` tween), delay, ease,
// repetition and a completion callback. Setters chain:
//     TweenVars().alpha(0.4).tint(0x00FF00).ease(Ease::sineIn).yoyo()
class TweenVars {
public:
    struct Value {
        TweenProperty property;
        double value;
    };

    TweenVars& x(double v) { return set(TweenProperty::X, v); }
    TweenVars& y(double v) { return set(TweenProperty::Y, v); }
    TweenVars& scaleX(double v) { return set(TweenProperty::ScaleX, v); }
    TweenVars& scaleY(double v) { return set(TweenProperty::ScaleY, v); }
    TweenVars& scale(double v) { return scaleX(v).scaleY(v); }
    // Width and height in the parent's space; the tween changes the scale to reach them.
    TweenVars& width(double v) { return set(TweenProperty::Width, v); }
    TweenVars& height(double v) { return set(TweenProperty::Height, v); }
    TweenVars& alpha(double v) { return set(TweenProperty::Alpha, v); }
    // A full tint: every visible pixel takes the colour (0xRRGGBB), alpha unchanged.
    TweenVars& tint(std::uint32_t rgb) {
        tintSet_ = true;
        tint_ = rgb;
        return *this;
    }
    // Back to the object's own colours (no tint), alpha unchanged.
    TweenVars& noTint() {
        tintSet_ = true;
        tint_.reset();
        return *this;
    }
    TweenVars& delay(double seconds) {
        delay_ = seconds;
        return *this;
    }
    TweenVars& ease(EaseFunction ease) {
        ease_ = ease;
        return *this;
    }
    // Forwards and backwards without end; such a tween never completes, it is stopped.
    TweenVars& yoyo() {
        yoyo_ = true;
        return *this;
    }
    TweenVars& onComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }

    const std::vector<Value>& values() const { return values_; }
    bool hasTint() const { return tintSet_; }
    const std::optional<std::uint32_t>& tintColor() const { return tint_; }  // nullopt: no tint
    double delaySeconds() const { return delay_; }
    EaseFunction easeFunction() const { return ease_; }
    bool isYoyo() const { return yoyo_; }
    const std::function<void()>& completion() const { return onComplete_; }

private:
    TweenVars& set(TweenProperty property, double v) {
        for (auto& existing : values_) {
            if (existing.property == property) {
                existing.value = v;
                return *this;
            }
        }
        values_.push_back({property, v});
        return *this;
    }

    std::vector<Value> values_;
    bool tintSet_ = false;
    std::optional<std::uint32_t> tint_;
    double delay_ = 0;
    EaseFunction ease_ = Ease::quadOut;
    bool yoyo_ = false;
    std::function<void()> onComplete_;
};

}  // namespace motion
