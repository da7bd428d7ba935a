/*
 * Shows a dialog that an adult must answer before a given action runs. The purpose selects the
 * caption, whether the terms are asked and the dialog's height. A request for the terms hides the
 * whole dialog container, opens the policy screen and shows the container again at the next
 * navigation.
 */
#include "smudge/services/ParentalGate.h"

#include "kestrel/Kestrel.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/INavigator.h"
#include "smudge/controls/ParentalControlDialog.h"
#include "smudge/views/ScreenRegistry.h"
#include "text/Translation.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace smudge {
namespace {

constexpr double Backdrop = 0.4;
constexpr double GateHeightPercent = 0.6;
// The gate without the terms is shorter, drawn at the same size.
constexpr double SumGateHeightPercent = GateHeightPercent * 490 / 620;

void openTermsOver(const std::shared_ptr<kestrel::IDialogService>& dialogs) {
    auto navigator = kestrel::Kestrel::navigator();
    // Checked before anything is hidden: without a screen to open there would be no return to make
    // the gate visible again.
    if (!navigator || !dialogs || !ScreenRegistry::has(ScreenRegistry::PolicyScreen)) return;
    dialogs->setContainerVisible(false);
    ScreenRegistry::open(ScreenRegistry::PolicyScreen, *navigator);
    // The arrival at the terms is reported during the push; the next one is the return.
    navigator->onNavigatedTo().subscribeOnce([weak = std::weak_ptr<kestrel::IDialogService>(dialogs)](
                                                 const std::shared_ptr<kestrel::IViewScreen>&) {
        // Held weakly, so a waiting subscription does not keep the dialog service alive.
        if (auto back = weak.lock()) back->setContainerVisible(true);
    });
}

const char* captionOf(ParentalGate::Purpose purpose) {
    switch (purpose) {
        case ParentalGate::Purpose::Share:
            return ParentalGate::ShareCaption;
        case ParentalGate::Purpose::PrintOrSave:
            return ParentalGate::PrintOrSaveCaption;
        case ParentalGate::Purpose::Unshare:
            return ParentalGate::UnshareCaption;
        case ParentalGate::Purpose::Quit:
            return ParentalGate::QuitCaption;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new purpose lacks a caption.
    throw std::logic_error("Unknown purpose of the parental gate");
}

}  // namespace

void ParentalGate::present(const std::shared_ptr<kestrel::IDialogService>& dialogs, Purpose purpose,
                           std::function<void()> passed) {
    // Also chooses the height: 0.6 with the terms, 0.6 * 490 / 620, about 0.47, without them.
    const bool termsAsked = purpose == Purpose::Share || purpose == Purpose::PrintOrSave;
    auto gate = std::make_shared<ParentalControlDialog>(text::tr(captionOf(purpose)), termsAsked);
    gate->openPolicyRequested.subscribe(
        [weak = std::weak_ptr<kestrel::IDialogService>(dialogs)] { openTermsOver(weak.lock()); });
    dialogs
        ->presentDialog(gate, 0x000000, Backdrop, true, termsAsked ? GateHeightPercent : SumGateHeightPercent,
                        true)
        ->onResult()
        .subscribeOnce([passed = std::move(passed)](bool answered, const std::optional<std::string>&) {
            // An empty `passed` is allowed: the right answer then just closes the gate.
            if (answered && passed) passed();
        });
}

}  // namespace smudge
