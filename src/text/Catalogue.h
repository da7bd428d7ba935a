#pragma once

#include <string>

namespace text {

// The language the app speaks and its GNU gettext catalogue (FOLDER/LANG/LC_MESSAGES/smudge.mo).
// Spanish is the source language: speaking it loads no catalogue, so every text reads exactly as
// written in the code and the asset manifest.
class Catalogue final {
public:
    static constexpr const char* Domain = "smudge";
    static constexpr const char* SourceLanguage = "es";

    // Called first in main, while the process has a single thread. gettext takes the language from
    // the environment (LANGUAGE); put there now, a later change replaces its value in place
    // instead of growing the environment under the feet of threads that read it.
    static void prepareProcess();

    enum class Outcome { Spoken, NoCatalogue, NoLocale };
    // Speaks `language` (a catalogue's name: "de", "pt_BR") from the next text on. Anything but
    // Spoken leaves the app speaking Spanish.
    static Outcome use(const std::string& language, const std::string& folder);
    static std::string catalogueFile(const std::string& language, const std::string& folder);

    // "es" until another language is spoken.
    static const std::string& language();
    static const char* translate(const char* source);
};

}  // namespace text
