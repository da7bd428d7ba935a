#pragma once

#include "kestrel/dialogs/Dialog.h"
#include "display/PointerBinding.h"
#include "signals/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace smudge {

// Behind the parental gate: print the picture, or save it as a PNG file. A choice closes it.
class AdultChoicesDialog final : public kestrel::Dialog {
public:
    static constexpr const char* PrintChoice = "print";
    static constexpr const char* FileChoice = "file";

    AdultChoicesDialog();

    signals::Signal<std::string> chosen;

    void dispose() override;

private:
    std::vector<std::unique_ptr<display::PointerBinding>> taps_;
};

}  // namespace smudge
