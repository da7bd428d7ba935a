#include "text/Catalogue.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <libintl.h>

// glibc's count of catalogue changes: raising it makes gettext look its texts up afresh after the
// language changed while the program runs.
extern "C" int _nl_msg_cat_cntr;

namespace text {
namespace {

std::string spoken = Catalogue::SourceLanguage;
bool translating = false;

bool isPlainLocale(const char* name) {
    return !name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

// gettext ignores LANGUAGE under the plain C locale, and the desktop's own locale may not be
// installed at all: C.UTF-8, which glibc always has, lets the chosen catalogue load either way.
bool messagesLocaleTakesCatalogues() {
    if (!isPlainLocale(std::setlocale(LC_MESSAGES, nullptr))) return true;
    return std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr;
}

}  // namespace

std::string Catalogue::catalogueFile(const std::string& language, const std::string& folder) {
    return folder + "/" + language + "/LC_MESSAGES/" + Domain + ".mo";
}

void Catalogue::prepareProcess() { setenv("LANGUAGE", "", 0); }

Catalogue::Outcome Catalogue::use(const std::string& language, const std::string& folder) {
    translating = false;
    spoken = SourceLanguage;
    if (language == SourceLanguage) return Outcome::Spoken;
    std::error_code error;
    if (!std::filesystem::is_regular_file(catalogueFile(language, folder), error))
        return Outcome::NoCatalogue;
    if (!messagesLocaleTakesCatalogues()) return Outcome::NoLocale;
    bindtextdomain(Domain, folder.c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
    setenv("LANGUAGE", language.c_str(), 1);
    ++_nl_msg_cat_cntr;
    translating = true;
    spoken = language;
    return Outcome::Spoken;
}

const std::string& Catalogue::language() { return spoken; }

const char* Catalogue::translate(const char* source) {
    // An empty text would fetch the catalogue's header.
    if (!translating || !source || !*source) return source;
    return dgettext(Domain, source);
}

}  // namespace text
