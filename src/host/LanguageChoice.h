#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host {

class ConfigFile;

// The language the app speaks, chosen as the share server's address is: the flag, then
// $SMUDGE_LANGUAGE, then ui/language in the settings files (the user's over the system's), then
// the desktop's own (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in gettext's order), else Spanish. A
// value the app does not speak ("ja", a typing slip) is passed over with a log line, so the next
// one serves; a language with a region takes the nearest the app speaks ("de_AT" -> "de").
class LanguageChoice final {
public:
    static constexpr const char* EnvironmentVariable = "SMUDGE_LANGUAGE";
    static constexpr const char* ConfigKey = "ui/language";
    // Names the folder of catalogues instead of the installed or the build tree's one.
    static constexpr const char* CatalogueFolderVariable = "SMUDGE_LOCALE_DIR";

    // A variable of the environment, none when unset or empty.
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static std::optional<std::string> processEnvironment(const char* name);

    struct Choice {
        std::string language;  // a catalogue's name: "es", "de", "pt_BR"
        std::string source;    // where it came from, for the log: "--language", "the desktop"
    };
    static Choice resolve(const std::optional<std::string>& flag, const ConfigFile& config,
                          const Environment& environment = processEnvironment);

    // The desktop's own choice alone: its LANGUAGE list when the locale is not the plain C one,
    // then the locale of messages.
    static std::optional<std::string> desktopLanguage(const Environment& environment);

    // Where the catalogues are: $SMUDGE_LOCALE_DIR, else beside the installed executable, else the
    // build tree's.
    static std::string catalogueFolder();
    // Speaks the language from the next text on; without its catalogue the app speaks Spanish
    // and the log says why. True when the language is spoken.
    static bool apply(const std::string& language);
};

}  // namespace host
