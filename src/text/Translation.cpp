/*
 * Hands texts to the catalogue for translation and fills numbered places in a pattern.
 */
#include "text/Translation.h"

#include "text/Catalogue.h"

namespace text {

const char* tr(const char* source) { return Catalogue::translate(source); }

std::string tr(const std::string& source) { return Catalogue::translate(source.c_str()); }

std::string fill(const std::string& pattern, const std::vector<std::string>& parts) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        // One digit is read, so "%12" is the first value followed by "2". A number without a value
        // stays as written, and inserted values are not searched.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < parts.size()) {
            out += parts[index];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace text
