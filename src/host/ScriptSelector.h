#pragma once

#include "display/DisplayObjectContainer.h"
#include "host/Outcome.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Whether a word of a script is a number: all of it, as strtod reads numbers.
bool isScriptNumber(const std::string& word);

// How a script names display objects: `key=value[,key=value...][#N]` with the keys name, id,
// class, class^ (a prefix of the class), parent (name or class of the direct parent) and under
// (name or class of any ancestor).
class ScriptSelector {
public:
    // The visible objects below `root` that `text` matches, topmost first, or the N-th of them
    // alone; refused with the reason when `text` is no selector.
    static Outcome<std::vector<display::DisplayObject*>> select(const display::DisplayObjectContainer& root,
                                                                const std::string& text);

private:
    static Outcome<ScriptSelector> parse(const std::string& text);
    bool matches(const display::DisplayObject& object) const;

    std::map<std::string, std::string> keys_;
    std::optional<int> index_;  // from 0: that one of the matches alone
};

}  // namespace host
