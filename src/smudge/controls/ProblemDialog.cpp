/*
 * Builds an alert with a translated title and a single translated button; the message is passed on
 * as given, so callers translate it first.
 */
#include "smudge/controls/ProblemDialog.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "text/Translation.h"

#include <optional>

namespace smudge {

std::shared_ptr<kestrel::Dialog> ProblemDialog::create(assets::Library& library, const std::string& message) {
    return std::make_shared<kestrel::Dialog>(library.createClip("BasicAlert"), message, text::tr("Ok"),
                                             std::nullopt, text::tr("Problema"));
}

}  // namespace smudge
