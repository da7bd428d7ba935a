#pragma once

#include "kestrel/dialogs/Dialog.h"
#include "display/PointerBinding.h"
#include "signals/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {
class MovieClip;
class TextField;
}  // namespace display

namespace motion {
class DelayedCall;
}

namespace smudge {

class TimelineCheckBox;

// The gate an adult passes before a picture leaves the device or the app ends: the sum of two
// different numbers from 5 to 9, typed on ten digit buttons, and, where the terms apply, a tick
// that accepts them, which the policy button offers to read. Its caption says what it guards. A
// number past the sum fails at once (red, then (false) after 0.8 s); the sum passes (green) once
// the box is ticked too, 0.5 s after the last digit or 0.3 s after the tick.
class ParentalControlDialog final : public kestrel::Dialog {
public:
    static constexpr std::uint32_t WrongColor = 0xFF0033;
    static constexpr std::uint32_t RightColor = 0x00CC66;
    static constexpr double WrongDelay = 0.8;
    static constexpr double RightDelay = 0.5;
    static constexpr double TickDelay = 0.3;
    static constexpr double DimmedAlpha = 0.5;

    // Without the terms (a panel of its own, with neither the box nor the policy button), the sum
    // alone passes.
    explicit ParentalControlDialog(const std::string& caption, bool termsAsked = true);
    ~ParentalControlDialog() override;

    // Every tap of the policy button.
    signals::Signal<> openPolicyRequested;

    double firstNumber() const { return first_; }
    double secondNumber() const { return second_; }

    void dispose() override;

private:
    static double drawNumber();
    void onDigit(std::int32_t digit);
    void onTick(bool selected);
    void colorResult(std::uint32_t color);
    void stopInput();
    void finish(bool passed, double seconds);

    double first_ = 0;
    double second_ = 0;
    double typed_ = 0;  // the digits typed, as a number
    bool answerRight_ = false;
    bool termsAccepted_;  // or not asked: nothing to tick
    std::shared_ptr<display::TextField> result_;
    std::vector<std::shared_ptr<display::DisplayObject>> digitClips_;
    std::vector<std::unique_ptr<display::PointerBinding>> digitTaps_;
    std::unique_ptr<display::PointerBinding> policyTap_;
    std::unique_ptr<TimelineCheckBox> tickBox_;
    std::shared_ptr<motion::DelayedCall> closing_;
};

}  // namespace smudge
