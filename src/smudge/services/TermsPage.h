#pragma once

#include <memory>

namespace kestrel {
class IDialogService;
}

namespace smudge {

// The terms of use opened from a parental gate: the terms screen comes up by its registered name,
// and the dialogs wait hidden beneath it until the child's adult comes back from it.
class TermsPage final {
public:
    TermsPage() = delete;

    // Nothing happens when no terms screen is registered.
    static void openOverDialogs(const std::shared_ptr<kestrel::IDialogService>& dialogs);
};

}  // namespace smudge
