/*
 * Matches a locale or language code to the languages the app offers by splitting both into
 * language and region and ranking the matches.
 */
#include "text/Languages.h"

#include <cctype>

namespace text {
namespace {

struct Parts {
    std::string language;  // lower case
    std::string region;    // upper case, may be empty
};

// "de_AT.UTF-8@euro" -> {de, AT}; "pt-br" -> {pt, BR}.
Parts split(const std::string& code) {
    const std::string bare = code.substr(0, code.find_first_of(".@"));
    const auto separator = bare.find_first_of("_-");
    Parts parts;
    // tolower is undefined for a negative char, hence the cast.
    for (char c : bare.substr(0, separator))
        parts.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (separator != std::string::npos)
        for (char c : bare.substr(separator + 1))
            parts.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return parts;
}

}  // namespace

std::optional<std::string> offeredLanguage(const std::string& code) {
    const Parts wanted = split(code);
    // "C.UTF-8" ends up here as well, since split has cut it down to "c".
    if (wanted.language.empty() || wanted.language == "c" || wanted.language == "posix") return std::nullopt;
    // Best first: the same region, no region, another region.
    std::optional<std::string> found[3];
    for (const auto& offered : Languages) {
        const Parts parts = split(offered.code);
        if (parts.language != wanted.language) continue;
        // Two empty regions count as equal: "en" against "en" ranks 0, "de_AT" against "de" 1,
        // "pt" against "pt_BR" 2.
        const int rank = parts.region == wanted.region ? 0 : parts.region.empty() ? 1 : 2;
        // Among equal ranks the one listed first in Languages stays.
        if (!found[rank]) found[rank] = offered.code;
    }
    for (const auto& match : found)
        if (match) return match;
    return std::nullopt;
}

std::string languageTag(const std::string& code) {
    std::string tag = code;
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

}  // namespace text
