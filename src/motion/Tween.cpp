/*
 * Computes and writes the values of a single tween; the juggler decides when. The constructor
 * turns the requested properties into channels, begin() fixes the start values, render() turns the
 * active clock into an eased fraction and finish() writes the end values. Every write goes through
 * apply(), which skips channels that a newer tween has taken over. Start and end values are set
 * once and then kept, so each frame is computed from them and not from the frame before.
 */
#include "motion/Tween.h"

#include <algorithm>
#include <cmath>

namespace motion {

namespace {

// Not clamped: an eased fraction below 0 or above 1 lands outside the two values, which the back
// eases rely on.
double lerp(double from, double to, double t) { return from + (to - from) * t; }

display::ColorTransform lerp(const display::ColorTransform& a, const display::ColorTransform& b, double t) {
    display::ColorTransform r;
    r.redMultiplier = lerp(a.redMultiplier, b.redMultiplier, t);
    r.greenMultiplier = lerp(a.greenMultiplier, b.greenMultiplier, t);
    r.blueMultiplier = lerp(a.blueMultiplier, b.blueMultiplier, t);
    r.alphaMultiplier = lerp(a.alphaMultiplier, b.alphaMultiplier, t);
    r.redOffset = lerp(a.redOffset, b.redOffset, t);
    r.greenOffset = lerp(a.greenOffset, b.greenOffset, t);
    r.blueOffset = lerp(a.blueOffset, b.blueOffset, t);
    r.alphaOffset = lerp(a.alphaOffset, b.alphaOffset, t);
    return r;
}

}  // namespace

Tween::Tween(std::shared_ptr<display::DisplayObject> object, double durationMs, const TweenVars& vars,
             bool isFrom, double startAt, std::uint64_t seq)
    : owner_(object),
      key_(identityOf(object.get())),
      object_(object),
      durationMs_(durationMs),
      startAt_(startAt),
      ease_(vars.easeFunction() ? vars.easeFunction() : Ease::quadOut),
      yoyo_(vars.isYoyo()),
      isFrom_(isFrom),
      onComplete_(vars.completion()),
      seq_(seq) {
    // Both ends of a channel first hold the requested value. A `to` tween replaces `from` in
    // begin(); a `from` tween replaces `to` further down.
    for (const auto& v : vars.values()) {
        Drive drive = Drive::X;
        switch (v.property) {
            case TweenProperty::X:
                drive = Drive::X;
                break;
            case TweenProperty::Y:
                drive = Drive::Y;
                break;
            case TweenProperty::ScaleX:
                drive = Drive::ScaleX;
                break;
            case TweenProperty::ScaleY:
                drive = Drive::ScaleY;
                break;
            case TweenProperty::Width:
                drive = Drive::Width;
                break;
            case TweenProperty::Height:
                drive = Drive::Height;
                break;
            case TweenProperty::Alpha:
                drive = Drive::Alpha;
                break;
        }
        channels_.push_back({drive, v.value, v.value});
    }
    if (vars.hasTint()) tint_ = TintChannel{vars.tintColor(), {}, {}};
    if (!isFrom_) return;
    // A `from` tween shows its start values at once, so a delayed entrance does not first show
    // the object in its place; it then moves back to where the object stands now.
    for (auto& c : channels_) c.to = read(c.drive);
    if (tint_) {
        // The present colours must be read before apply() below overwrites them with the start
        // values.
        tint_->to = object->colorTransform();
        tint_->from = tintTarget(tint_->to);
    }
    // Fraction 0 gives the start values, whatever the ease and the delay.
    apply(0, false);
}

// Neither getter nor setter is called here; the start value is read in begin().
Tween::Tween(const NumericProperty& property, double durationMs, double value, const TweenVars& vars,
             double startAt, std::uint64_t seq)
    : owner_(property.owner()),
      key_(property.key()),
      property_(property),
      durationMs_(durationMs),
      startAt_(startAt),
      ease_(vars.easeFunction() ? vars.easeFunction() : Ease::quadOut),
      yoyo_(vars.isYoyo()),
      isFrom_(false),
      onComplete_(vars.completion()),
      seq_(seq) {
    channels_.push_back({Drive::Value, value, value});
}

// A tween starting at 200 that lasts 300 is due at 200 and, once running, at 500.
std::optional<double> Tween::due() const {
    switch (state_) {
        case State::Waiting:
            return startAt_;
        case State::Running:
            // A yoyo tween has no end: it swings until it is killed or its target is gone, and so
            // never completes.
            if (yoyo_) return std::nullopt;
            return startAt_ + durationMs_;
        case State::Done:
            return std::nullopt;
    }
    return std::nullopt;
}

// Needs a living target, which the juggler checks first, since the object is used here without a
// null test.
void Tween::begin() {
    state_ = State::Running;
    // A `from` tween took both ends when it was made; reading now would give its own start values.
    if (isFrom_) return;
    for (auto& c : channels_) c.from = read(c.drive);
    if (tint_) {
        auto object = object_.lock();
        tint_->from = object->colorTransform();
        tint_->to = tintTarget(tint_->from);
    }
}

void Tween::render(double activeNow) {
    double f = 1;
    // A tween without duration is at its end at once, which also avoids dividing by zero.
    if (durationMs_ > 0) {
        double cycles = std::max(0.0, (activeNow - startAt_) / durationMs_);
        if (!yoyo_) {
            f = std::min(1.0, cycles);
        } else {
            // Odd cycles run backwards. With a duration of 100, 130 ms gives cycle 1 and part 0.3,
            // so f is 0.7; 250 ms gives cycle 2 and part 0.5, so f is 0.5.
            double whole = std::floor(cycles);
            double part = cycles - whole;
            f = std::fmod(whole, 2.0) == 0 ? part : 1 - part;
        }
    }
    // The end is written as the exact target value, free of rounding from the ease. A yoyo only
    // touches its far end and goes on through the ease.
    if (f >= 1 && !yoyo_) {
        apply(1, true);
    } else {
        apply(ease_(f), false);
    }
}

void Tween::finish() {
    apply(1, true);
    state_ = State::Done;
}

// Only the shared channels stop, for good. If the older tween moves x and alpha and the newer one
// x, alpha carries on.
void Tween::yieldTo(const Tween& newer) {
    for (auto& mine : channels_) {
        for (const auto& theirs : newer.channels_) {
            if (slotOf(mine.drive) == slotOf(theirs.drive)) mine.live = false;
        }
    }
    if (tint_ && newer.tint_) tint_->live = false;
}

// Maps properties that change the same thing to one slot, so a new width tween takes over from a
// running ScaleX one.
Tween::Drive Tween::slotOf(Drive drive) {
    if (drive == Drive::Width) return Drive::ScaleX;
    if (drive == Drive::Height) return Drive::ScaleY;
    return drive;
}

void Tween::apply(double eased, bool atEnd) {
    for (const auto& c : channels_) {
        if (c.live) write(c.drive, atEnd ? c.to : lerp(c.from, c.to, eased));
    }
    if (tint_ && tint_->live) {
        // The lock may fail if the object has gone, and the tint is then skipped.
        if (auto object = object_.lock())
            object->setColorTransform(atEnd ? tint_->to : lerp(tint_->from, tint_->to, eased));
    }
}

double Tween::read(Drive drive) const {
    // Handled before the lock, because a numeric property tween has no display object.
    if (drive == Drive::Value) return property_->get();
    auto object = object_.lock();
    switch (drive) {
        case Drive::X:
            return object->x();
        case Drive::Y:
            return object->y();
        case Drive::ScaleX:
            return object->scaleX();
        case Drive::ScaleY:
            return object->scaleY();
        case Drive::Width:
            return object->width();
        case Drive::Height:
            return object->height();
        case Drive::Alpha:
            return object->alpha();
        case Drive::Value:
            break;
    }
    return 0;
}

void Tween::write(Drive drive, double v) const {
    if (drive == Drive::Value) {
        property_->set(v);
        return;
    }
    auto object = object_.lock();
    // Unlike read(), writing to an object that is gone does nothing.
    if (!object) return;
    switch (drive) {
        case Drive::X:
            object->setX(v);
            break;
        case Drive::Y:
            object->setY(v);
            break;
        case Drive::ScaleX:
            object->setScaleX(v);
            break;
        case Drive::ScaleY:
            object->setScaleY(v);
            break;
        case Drive::Width:
            object->setWidth(v);
            break;
        case Drive::Height:
            object->setHeight(v);
            break;
        case Drive::Alpha:
            object->setAlpha(v);
            break;
        case Drive::Value:
            break;
    }
}

// Takes the colour part from the tint, or from a default transform when no colour is given. The
// alpha part is kept from the object, so that a tint does not alter its transparency.
display::ColorTransform Tween::tintTarget(const display::ColorTransform& current) const {
    auto target = tint_->color ? display::ColorTransform::tint(*tint_->color) : display::ColorTransform{};
    target.alphaMultiplier = current.alphaMultiplier;
    target.alphaOffset = current.alphaOffset;
    return target;
}

}  // namespace motion
