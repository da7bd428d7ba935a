#pragma once

#include "kestrel/dialogs/Dialog.h"

#include <memory>
#include <string>

namespace assets {
class Library;
}

namespace smudge {

// The dialog titled "Problema" with one "Ok": what the adult must know when something failed.
class ProblemDialog final {
public:
    static std::shared_ptr<kestrel::Dialog> create(assets::Library& library, const std::string& message);
};

}  // namespace smudge
