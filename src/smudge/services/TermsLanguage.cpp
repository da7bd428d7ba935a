/*
 * Turns a language name into what the terms of use need: the path of the app's own HTML copy and
 * an Accept-Language value. The constructor checks the name once and takes Spanish instead of a
 * malformed one, so the methods can build paths and headers from language_ without checking it
 * again.
 */
#include "smudge/services/TermsLanguage.h"

#include <system_error>

namespace smudge {
namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Two or three small letters, then at most a region of two capitals: the name becomes a file name.
bool isCatalogueName(const std::string& name) {
    const std::size_t underscore = name.find('_');
    const std::size_t languageLength = underscore == std::string::npos ? name.size() : underscore;
    if (languageLength < 2 || languageLength > 3) return false;
    for (std::size_t i = 0; i < languageLength; ++i)
        if (!isLower(name[i])) return false;
    if (underscore == std::string::npos) return true;
    // In "pt_BR" the underscore is at 2, so the size must be 5. Testing the size first keeps both
    // index reads inside the string.
    return name.size() == underscore + 3 && isUpper(name[underscore + 1]) && isUpper(name[underscore + 2]);
}

}  // namespace

TermsLanguage::TermsLanguage(const std::string& language)
    : language_(isCatalogueName(language) ? language : Source) {}

std::filesystem::path TermsLanguage::ownCopy(const std::filesystem::path& assets) const {
    const auto own = assets / Folder / (language_ + ".html");
    std::error_code error;
    if (std::filesystem::is_regular_file(own, error)) return own;
    return assets / Folder / (std::string(Source) + ".html");
}

std::string TermsLanguage::acceptLanguage() const {
    if (language_ == Source) return Source;
    std::string tag = language_;
    if (const auto underscore = tag.find('_'); underscore != std::string::npos) tag[underscore] = '-';
    return tag + ", " + Source + ";q=0.5";
}

}  // namespace smudge
