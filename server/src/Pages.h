#pragma once

#include <string>

namespace share {

// The pages the server shows, in Spanish.
class Pages {
public:
    // The header every page carries: nothing may load but the page's own picture and style.
    static constexpr const char* ContentSecurityPolicy =
        "default-src 'none'; img-src 'self'; style-src 'self'; base-uri 'none'; form-action 'none'; "
        "frame-ancestors 'none'";

    // A shared picture with its name; the name is text, never markup.
    static std::string picture(const std::string& id, const std::string& name);
    static std::string policy();
    static std::string notFound();
    // A picture taken down on request.
    static std::string gone();
    static const char* style();

    static std::string escapeHtml(const std::string& text);
};

}  // namespace share
