#pragma once

#include <array>
#include <optional>
#include <string>

namespace text {

// A language the app speaks: its catalogue's name and its name in itself, as a parent looks
// for it in a list.
struct Language {
    const char* code;
    const char* ownName;
};

inline constexpr std::array<Language, 7> Languages{{
    {"es", "Español"},
    {"en", "English"},
    {"fr", "Français"},
    {"de", "Deutsch"},
    {"it", "Italiano"},
    {"pt_BR", "Português (Brasil)"},
    {"ca", "Català"},
}};

// The pseudo-language of the tests: every text longer, its letters accented. A run may speak it
// (--language qps); no parent is offered it. ISO 639 keeps qaa to qtz for private use.
inline constexpr const char* PseudoLanguage = "qps";

// The language of Languages that a locale or language code asks for ("de_AT.UTF-8" -> "de",
// "pt-PT" -> "pt_BR", "EN" -> "en"): the same language and region, else the same language
// without a region, else the same language in another region. None for C, POSIX, an empty code
// or a language the app does not speak.
std::optional<std::string> offeredLanguage(const std::string& code);

// The code as a web page is asked for it (Accept-Language): "pt_BR" -> "pt-BR".
std::string languageTag(const std::string& code);

}  // namespace text
