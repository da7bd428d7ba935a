/*
 * Asks for the sum of two random numbers and closes itself with the outcome. The constructor draws
 * the numbers, binds the taps and writes the question into the result field; onDigit then builds
 * up the answer and judges it after every digit. The outcome leaves through finish, called by
 * onDigit, or by onTick when the terms are accepted after the right answer. Before finish runs,
 * stopInput turns the panel off, so that one dialog reports one outcome.
 */
#include "smudge/controls/ParentalControlDialog.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "kestrel/Kestrel.h"
#include "kestrel/media/SoundManager.h"
#include "motion/Juggler.h"
#include "motion/Random.h"
#include "smudge/controls/TimelineCheckBox.h"

#include <cmath>
#include <string>

namespace smudge {
namespace {

constexpr const char* DigitSound = "tool1";
constexpr std::int32_t Digits = 10;

std::shared_ptr<display::DisplayObjectContainer> makeView(bool termsAsked) {
    return kestrel::Kestrel::locator()->GetService<assets::Library>()->createClip(
        termsAsked ? "ParentalControl" : "ParentalControlSum");
}

// Goes through an integer because std::to_string(7.0) would give "7.000000".
std::string whole(double number) { return std::to_string(std::llround(number)); }

}  // namespace

ParentalControlDialog::ParentalControlDialog(const std::string& caption, bool termsAsked)
    : Dialog(makeView(termsAsked), std::nullopt), termsAccepted_(!termsAsked) {
    kestrel::SoundManager::Instance().addLibrarySound("Tool01Sound", DigitSound);
    if (auto text = view()->getChildByNameAs<display::TextField>("captionTxt")) text->setText(caption);

    if (auto button = view()->getChildByName("policyButton"))
        policyTap_ = std::make_unique<display::PointerBinding>(
            *button, display::EventType::Click,
            [this](display::PointerEvent&) { openPolicyRequested.dispatch(); });

    for (std::int32_t d = 0; d < Digits; ++d) {
        auto clip = view()->getChildByName("btnCP_" + std::to_string(d));
        if (!clip) continue;
        if (auto container = std::dynamic_pointer_cast<display::DisplayObjectContainer>(clip)) {
            if (auto number = container->getChildByNameAs<display::TextField>("numberTxt")) {
                number->setText(std::to_string(d));
                number->setMouseEnabled(false);
            }
        }
        digitTaps_.push_back(std::make_unique<display::PointerBinding>(
            *clip, display::EventType::Click, [this, d](display::PointerEvent&) { onDigit(d); }));
        digitClips_.push_back(clip);
    }

    // 5 and 9 come half as often as 6, 7 and 8, as rounding 5 + 4r makes them.
    first_ = drawNumber();
    // Drawn again until it differs, so the sum runs from 11 (5+6) to 17 (8+9).
    do {
        second_ = drawNumber();
    } while (second_ == first_);

    result_ = view()->getChildByNameAs<display::TextField>("resultTxt");
    if (result_) result_->setText(whole(first_) + "+" + whole(second_) + "=");

    if (termsAsked) {
        tickBox_ =
            std::make_unique<TimelineCheckBox>(view()->getChildByNameAs<display::MovieClip>("policyCheck"));
        tickBox_->selectionChanged.subscribe([this](bool selected) { onTick(selected); });
    }
}

ParentalControlDialog::~ParentalControlDialog() {
    // The delayed call holds a plain this, so it must not outlive a dialog dropped without
    // dispose.
    if (closing_) closing_->kill();
}

double ParentalControlDialog::drawNumber() { return std::round(5 + 4 * motion::Random::uniform()); }

void ParentalControlDialog::onDigit(std::int32_t digit) {
    // Leading zeros count for nothing; the sum has two digits, so the value never grows far.
    typed_ = typed_ * 10 + digit;
    if (result_) result_->appendText(std::to_string(digit));
    kestrel::SoundManager::Instance().playSound(DigitSound);

    // With a sum of 13, 1 then 3 matches. A first 2 is still below 13, so it fails only at the
    // next digit, as 20 or more.
    const double sum = first_ + second_;
    if (typed_ > sum) {
        colorResult(WrongColor);
        stopInput();
        finish(false, WrongDelay);
    } else if (typed_ == sum) {
        answerRight_ = true;
        colorResult(RightColor);
        if (termsAccepted_ || (tickBox_ && tickBox_->selected())) {
            stopInput();
            finish(true, RightDelay);
        } else {
            // Only the digits go off: one more would carry the number past the sum and fail a
            // right answer, while the box must still take its tick.
            for (const auto& clip : digitClips_) {
                clip->setMouseEnabled(false);
                clip->setAlpha(DimmedAlpha);
            }
        }
    }
}

// The value is ignored: once the answer is right, input stays open only if the box was not ticked,
// so the next flip is a tick.
void ParentalControlDialog::onTick(bool) {
    // Before the answer is right, the box only changes itself.
    if (!answerRight_) return;
    stopInput();
    finish(true, TickDelay);
}

void ParentalControlDialog::colorResult(std::uint32_t color) {
    if (!result_) return;
    display::TextFormat format;
    format.color = color;
    result_->setTextFormat(format);
}

void ParentalControlDialog::stopInput() {
    view()->setMouseEnabled(false);
    view()->setMouseChildren(false);
}

void ParentalControlDialog::finish(bool passed, double seconds) {
    closing_ = motion::Juggler::main().delayedCall(seconds, [this, passed] {
        // Emptied before the signals, so that a subscriber that disposes the dialog does not kill
        // the call it is running in.
        closing_.reset();
        onResult().dispatch(passed, std::nullopt);
        onClose().dispatch();
    });
}

// Cancels a pending outcome, so that none is reported after dispose. The bindings go before the
// clips they were made on.
void ParentalControlDialog::dispose() {
    if (closing_) closing_->kill();
    closing_.reset();
    digitTaps_.clear();
    digitClips_.clear();
    policyTap_.reset();
    openPolicyRequested.unsubscribeAll();
    if (tickBox_) tickBox_->dispose();
    result_.reset();
    Dialog::dispose();
}

}  // namespace smudge
