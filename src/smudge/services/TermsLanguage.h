#pragma once

#include <filesystem>
#include <string>

namespace smudge {

// The terms of use for a reader of one of the app's languages: the app's own copy in it, and the
// languages the web host's page is asked in, that one first and then Spanish, the terms' source.
class TermsLanguage {
public:
    static constexpr const char* Source = "es";
    static constexpr const char* Folder = "terms";

    // `language` as the app's catalogues are named: "de", "pt_BR". Anything that is not such a name
    // ("", "../x", "de-DE") is Spanish.
    explicit TermsLanguage(const std::string& language);

    const std::string& language() const { return language_; }
    // The copy in the asset folder `assets` in this language, or the Spanish one where there is none.
    std::filesystem::path ownCopy(const std::filesystem::path& assets) const;
    // The request's Accept-Language: "de, es;q=0.5", "pt-BR, es;q=0.5", or "es" alone.
    std::string acceptLanguage() const;

private:
    std::string language_;
};

}  // namespace smudge
