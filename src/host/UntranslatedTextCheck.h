#pragma once

#include <optional>
#include <string>

namespace display {
class TextField;
}

namespace host {

// Whether a field shows a Spanish source text that the language the app speaks translates
// otherwise: a text shown without going through the catalogue. What the child types is the
// child's own and never counts.
class UntranslatedTextCheck final {
public:
    // Nothing when the field's text is not such a source text; else the field, named as a
    // script's selector would, its text and the translation it should have shown.
    static std::optional<std::string> find(const display::TextField& field);
};

}  // namespace host
