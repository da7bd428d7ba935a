/*
 * Settles which language the app speaks and loads its catalogue. resolve tries the sources in
 * order of precedence and stops at the first value that can be spoken, returning it with the name
 * of its source. apply takes a language, finds the folder of catalogues and hands both to
 * text::Catalogue, turning the outcome into true or a logged false. The variables that steer the
 * choice come through the Environment passed in, while catalogueFolder reads the process's own
 * environment.
 */
#include "host/LanguageChoice.h"

#include "display/LogLine.h"
#include "host/ConfigFile.h"
#include "text/Catalogue.h"
#include "text/Languages.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace host {
namespace {

// The codeset and modifier are cut off first, so "C.UTF-8" counts as plain, while "de_DE.UTF-8" is
// compared as "de_DE" and does not.
bool plainLocale(const std::string& locale) {
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX";
}

}  // namespace

std::optional<std::string> LanguageChoice::processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> LanguageChoice::desktopLanguage(const Environment& environment) {
    std::optional<std::string> locale;
    // The first variable with a value decides alone: with LC_ALL=ja_JP and LANG=de_DE, LANG is not
    // even read.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (!locale) locale = environment(name);
    // As gettext does: under the C locale the program speaks its source language, whatever
    // LANGUAGE says.
    if (!locale || plainLocale(*locale)) return std::nullopt;
    // The first entry on offer wins; a list without one falls through to the locale below.
    if (const auto list = environment("LANGUAGE")) {
        std::istringstream entries(*list);
        std::string entry;
        while (std::getline(entries, entry, ':'))
            if (const auto offered = text::offeredLanguage(entry)) return offered;
    }
    return text::offeredLanguage(*locale);
}

LanguageChoice::Choice LanguageChoice::resolve(const std::optional<std::string>& flag,
                                               const ConfigFile& config, const Environment& environment) {
    std::optional<Choice> chosen;
    // Once a value is chosen, further calls do nothing, so the order of the calls below is the
    // precedence.
    auto consider = [&chosen](const char* source, const std::optional<std::string>& value) {
        if (chosen || !value) return;
        if (*value == text::PseudoLanguage) {
            chosen = Choice{*value, source};
            return;
        }
        if (const auto offered = text::offeredLanguage(*value)) {
            chosen = Choice{*offered, source};
            return;
        }
        display::LogLine::of("Language ", *value, " of ", source, " passed over: not one the app speaks");
    };
    consider("--language", flag);
    consider(EnvironmentVariable, environment(EnvironmentVariable));
    // Arguments are evaluated before consider can return early, so the test out here keeps a
    // ConfigFile from being built for nothing.
    if (!chosen) consider("the user's settings", ConfigFile(config.userFile(), {}).value(ConfigKey));
    // Each file on its own, so that a slip in one leaves the next to serve.
    for (const auto& file : config.systemFiles())
        if (!chosen) consider("the system's settings", ConfigFile(file, {}).value(ConfigKey));
    if (!chosen) {
        // This bypasses consider, so a desktop language that is not on offer leaves no log line.
        if (const auto desktop = desktopLanguage(environment)) chosen = Choice{*desktop, "the desktop"};
    }
    return chosen ? *chosen : Choice{text::Catalogue::SourceLanguage, "the source texts"};
}

std::string LanguageChoice::catalogueFolder() {
    if (const auto overridden = processEnvironment(CatalogueFolderVariable)) return *overridden;
    std::error_code error;
    // With the error_code overload a failed lookup does not throw; it leads to the build tree's
    // folder at the end.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // An installed app finds its catalogues where the install put them beside its executable;
        // the system's folder of catalogues holds other programs' too, so one of ours must be there.
        const auto installed = (exe.parent_path() / SMUDGE_INSTALLED_LOCALE).lexically_normal();
        // One catalogue found, in whichever language, is enough to settle on the folder.
        for (const auto& language : text::Languages)
            if (std::filesystem::is_regular_file(
                    text::Catalogue::catalogueFile(language.code, installed.string()), error))
                return installed.string();
    }
    return SMUDGE_BUILD_LOCALE;
}

bool LanguageChoice::apply(const std::string& language) {
    const std::string folder = catalogueFolder();
    switch (text::Catalogue::use(language, folder)) {
        case text::Catalogue::Outcome::Spoken:
            return true;
        case text::Catalogue::Outcome::NoCatalogue:
            display::LogLine::of("Language ", language, " not spoken: no catalogue ",
                                 text::Catalogue::catalogueFile(language, folder));
            return false;
        case text::Catalogue::Outcome::NoLocale:
            display::LogLine::of("Language ", language,
                                 " not spoken: no C.UTF-8 locale to read catalogues in");
            return false;
    }
    // Each case above returns, so only a value outside the listed outcomes gets here, and it
    // counts as not spoken.
    return false;
}

}  // namespace host
