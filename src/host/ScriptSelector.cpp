/*
 * Finds the display objects that a short text describes. The text is parsed into a set of
 * conditions and an optional index; the tree below a root is then flattened, walked from the top
 * down and filtered. Bad syntax is refused with a reason, while a valid text that fits nothing
 * gives an empty list.
 */
#include "host/ScriptSelector.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <sstream>

namespace host {
namespace {

// collect() checks visibility only below the root; this climb also covers the root and what holds
// it.
bool visibleOnStage(const display::DisplayObject& o) {
    for (const display::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->isMask()) return false;
    return true;
}

// Lists a parent before its children and drops a hidden object or a mask with its whole branch.
void collect(display::DisplayObject& o, std::vector<display::DisplayObject*>& out) {
    if (!o.visible() || o.isMask()) return;
    out.push_back(&o);
    if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) collect(*child, out);
}

// Digits alone and within an int: no sign, fraction, exponent or blank.
std::optional<int> wholeNumber(const std::string& word) {
    int value = 0;
    const char* end = word.data() + word.size();
    // from_chars would accept a minus sign, so it is refused first. A number too large for an int
    // comes back as a fault.
    if (word.empty() || word.front() == '-') return std::nullopt;
    const auto [stop, fault] = std::from_chars(word.data(), end, value);
    if (fault != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

// "12px" fails because reading stops at the p. "1e3", "inf" and "nan" pass, so callers check the
// range themselves.
bool isScriptNumber(const std::string& word) {
    if (word.empty()) return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return end && *end == 0;
}

Outcome<std::vector<display::DisplayObject*>> ScriptSelector::select(
    const display::DisplayObjectContainer& root, const std::string& text) {
    auto parsed = parse(text);
    if (!parsed.ok()) return Outcome<std::vector<display::DisplayObject*>>::refused(parsed.reason());
    const ScriptSelector& s = parsed.value();
    std::vector<display::DisplayObject*> found;
    std::vector<display::DisplayObject*> all;
    for (auto& child : root.children()) collect(*child, all);
    // Backwards through the list: A with child A1, then B, is visited as B, A1, A.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (s.matches(**it) && visibleOnStage(**it)) found.push_back(*it);
    if (s.index_) {
        // With three matches, #3 gives an empty list rather than a refusal.
        if (*s.index_ >= int(found.size())) return std::vector<display::DisplayObject*>{};
        return std::vector<display::DisplayObject*>{found[*s.index_]};
    }
    return found;
}

Outcome<ScriptSelector> ScriptSelector::parse(const std::string& text) {
    using Parsed = Outcome<ScriptSelector>;
    ScriptSelector s;
    std::string body = text;
    // "class=Button#2" means the third Button from the top.
    auto hash = text.rfind('#');
    if (hash != std::string::npos) {
        const std::string n = text.substr(hash + 1);
        const auto index = wholeNumber(n);
        if (!index) return Parsed::refused("a selector's index takes a whole number from 0, not " + n);
        s.index_ = *index;
        body = text.substr(0, hash);
    }
    std::istringstream in(body);
    for (std::string part; std::getline(in, part, ',');) {
        // Splits at the first '=', so a value may contain more of them, but never a comma.
        auto eq = part.find('=');
        if (eq == std::string::npos) return Parsed::refused("selector part without '=': " + part);
        std::string key = part.substr(0, eq);
        if (key != "name" && key != "id" && key != "class" && key != "class^" && key != "parent" &&
            key != "under")
            return Parsed::refused("unknown selector key " + key);
        // A repeated key replaces the earlier value, so two `under` conditions cannot be combined.
        s.keys_[key] = part.substr(eq + 1);
    }
    if (s.keys_.empty()) return Parsed::refused("empty selector");
    return s;
}

// All conditions must hold; the first that does not ends the check.
bool ScriptSelector::matches(const display::DisplayObject& o) const {
    for (auto& [key, value] : keys_) {
        if (key == "name" && o.name() != value) return false;
        if (key == "id" && o.scriptId() != value) return false;
        if (key == "class" && o.className() != value) return false;
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (key == "class^" && o.className().rfind(value, 0) != 0) return false;
        if (key == "parent") {
            auto* p = o.parent();
            if (!p || (p->name() != value && p->className() != value)) return false;
        }
        if (key == "under") {
            bool found = false;
            // Starts at the parent, so an object is not under itself, and may climb beyond the
            // root of the search.
            for (auto* p = o.parent(); p && !found; p = p->parent())
                found = p->name() == value || p->className() == value;
            if (!found) return false;
        }
    }
    return true;
}

}  // namespace host
