/*
 * Looks a field's text up in the catalogue and describes the field when the translation differs.
 */
#include "host/UntranslatedTextCheck.h"

#include "display/TextField.h"
#include "display/TextFitCheck.h"
#include "text/Catalogue.h"

#include <cstring>

namespace host {

std::optional<std::string> UntranslatedTextCheck::find(const display::TextField& field) {
    if (field.type() == display::TextFieldType::Input) return std::nullopt;
    const std::string& shown = field.text();
    const char* translation = text::Catalogue::translate(shown.c_str());
    // Compared by content, not by pointer: a translation spelled like its source, such as a name,
    // is no finding.
    if (std::strcmp(translation, shown.c_str()) == 0) return std::nullopt;
    return "text field " + display::TextFitCheck::selectorOf(field) + " shows the source text \"" + shown +
           "\" untranslated; in " + text::Catalogue::language() + " it reads \"" + translation + "\"";
}

}  // namespace host
