#pragma once

#include "kestrel/dialogs/Dialog.h"
#include "text/Translation.h"

#include <memory>
#include <string>

namespace assets {
class Library;
}

namespace smudge {

// The dialog titled "Problema" with one "Ok": what the adult must know when something failed.
class ProblemDialog final {
public:
    // A picture whose files cannot be read: trying again cannot help, saving it again can.
    static constexpr const char* UnreadablePicture = text::trNoop(
        "No se puede leer este cuadro. Ábrelo desde la galería, guárdalo otra vez y vuelve a intentarlo.");

    static std::shared_ptr<kestrel::Dialog> create(assets::Library& library, const std::string& message);
};

}  // namespace smudge
