#pragma once

#include <optional>
#include <string>

namespace display {

class DisplayObject;
class TextField;

// Whether a field's laid-out text fits its box: no line below the bottom of the box, no line
// wider than the room between its side margins, and no word broken across lines because it is
// wider than the box. A text that does not fit is cut off or split where a reader does not expect.
class TextFitCheck final {
public:
    // Nothing when the text fits; else what does not fit and by how much, naming the field as a
    // script's selector would.
    static std::optional<std::string> misfit(const TextField& field);
    // `name=NAME,under=CLASS` (or `class=CLASS,under=CLASS` for an unnamed object): the object's
    // name and the class of its nearest ancestor that is more than a plain container.
    static std::string selectorOf(const DisplayObject& object);
};

}  // namespace display
