#pragma once

#include <string>
#include <vector>

namespace text {

// The text a person reads, in the language the app speaks: the Spanish source text itself when
// the app speaks Spanish or the catalogue has no translation of it. The returned pointer lives as
// long as the program (the source literal, or the loaded catalogue's copy).
const char* tr(const char* source);
// For a source text held in a string (a manifest's text field): the same, as a copy.
std::string tr(const std::string& source);

// Marks a source text kept in a table or a constant, to be translated where it is shown.
constexpr const char* trNoop(const char* source) { return source; }

// The pattern with %1, %2 ... replaced by the values in order: one sentence with its parts in
// the place each language puts them ("%1 ya está abierto.").
std::string fill(const std::string& pattern, const std::vector<std::string>& values);

}  // namespace text
