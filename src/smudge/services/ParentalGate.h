#pragma once

#include <functional>
#include <memory>

namespace kestrel {
class IDialogService;
}

namespace smudge {

// The parental gate before what only an adult may do (sharing, printing, saving a file). The
// terms it links to come up by their registered name, the gate waiting hidden beneath them until
// the adult comes back from them.
class ParentalGate final {
public:
    ParentalGate() = delete;

    // `passed` runs once the sum is answered and the terms accepted; a closed gate runs nothing.
    static void present(const std::shared_ptr<kestrel::IDialogService>& dialogs,
                        std::function<void()> passed);
};

}  // namespace smudge
