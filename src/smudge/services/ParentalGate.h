#pragma once

#include "text/Translation.h"

#include <functional>
#include <memory>

namespace kestrel {
class IDialogService;
}

namespace smudge {

// The parental gate before what only an adult may do (sharing, printing, saving a file, taking a
// shared picture down, leaving the full-screen app), its caption naming which. The terms it links to come up
// by their registered name, the gate waiting hidden beneath them until the adult comes back from them.
class ParentalGate final {
public:
    enum class Purpose { Share, PrintOrSave, Unshare, Quit };

    static constexpr const char* ShareCaption =
        text::trNoop("Para compartir el cuadro, resuelve la suma y acepta las condiciones de uso.");
    static constexpr const char* PrintOrSaveCaption =
        text::trNoop("Para imprimir o guardar el cuadro, resuelve la suma y acepta las condiciones de uso.");
    // Nothing leaves the device: the terms are not asked.
    static constexpr const char* UnshareCaption =
        text::trNoop("Para dejar de compartir el cuadro, resuelve la suma.");
    static constexpr const char* QuitCaption = text::trNoop("Para salir de Smudge, resuelve la suma.");

    ParentalGate() = delete;

    // `passed` runs once the sum is answered (and the terms accepted where asked); a closed gate
    // runs nothing.
    static void present(const std::shared_ptr<kestrel::IDialogService>& dialogs, Purpose purpose,
                        std::function<void()> passed);
};

}  // namespace smudge
