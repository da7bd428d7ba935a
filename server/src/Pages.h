#pragma once

#include "PageLanguage.h"

#include <string>

namespace share {

// The pages the server shows, each in the reader's language.
class Pages {
public:
    // The header every page carries: nothing may load but the page's own picture and style.
    static constexpr const char* ContentSecurityPolicy =
        "default-src 'none'; img-src 'self'; style-src 'self'; base-uri 'none'; form-action 'none'; "
        "frame-ancestors 'none'";

    // A shared picture with its name; the name is text, never markup.
    static std::string picture(const std::string& id, const std::string& name, const PageLanguage& language);
    static std::string policy(const PageLanguage& language);
    static std::string notFound(const PageLanguage& language);
    // A picture taken down on request.
    static std::string gone(const PageLanguage& language);
    static const char* style();

    static std::string escapeHtml(const std::string& text);
};

}  // namespace share
