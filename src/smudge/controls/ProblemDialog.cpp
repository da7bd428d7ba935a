/*
 * Builds a ready alert from the library's "BasicAlert" clip, with fixed title and button; the
 * caller supplies the message and shows the dialog.
 */
#include "smudge/controls/ProblemDialog.h"

#include "assets/Library.h"
#include "display/MovieClip.h"

#include <optional>

namespace smudge {

std::shared_ptr<kestrel::Dialog> ProblemDialog::create(assets::Library& library, const std::string& message) {
    return std::make_shared<kestrel::Dialog>(library.createClip("BasicAlert"), message, "Ok", std::nullopt,
                                             "Problema");
}

}  // namespace smudge
