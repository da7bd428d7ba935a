#include "smudge/services/TermsPage.h"

#include "kestrel/Kestrel.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/INavigator.h"
#include "smudge/views/ScreenRegistry.h"

namespace smudge {

void TermsPage::openOverDialogs(const std::shared_ptr<kestrel::IDialogService>& dialogs) {
    auto navigator = kestrel::Kestrel::navigator();
    if (!navigator || !dialogs || !ScreenRegistry::has(ScreenRegistry::PolicyScreen)) return;
    dialogs->setContainerVisible(false);
    ScreenRegistry::open(ScreenRegistry::PolicyScreen, *navigator);
    // The arrival at the terms is reported during the push; the next one is the return.
    navigator->onNavigatedTo().subscribeOnce([weak = std::weak_ptr<kestrel::IDialogService>(dialogs)](
                                                 const std::shared_ptr<kestrel::IViewScreen>&) {
        if (auto back = weak.lock()) back->setContainerVisible(true);
    });
}

}  // namespace smudge
