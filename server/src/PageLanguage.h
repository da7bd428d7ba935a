#pragma once

#include <array>
#include <string_view>

namespace share {

// A language the server's pages are written in: its tag, the terms of use (the app's own copy in that
// language) and the few words around a shared picture.
struct PageLanguage {
    const char* tag;  // as the web names it: "es", "pt-BR"
    const char* terms;
    const char* termsTitle;     // the terms' own heading
    const char* untitled;       // shown for a picture without a name
    const char* sharedBy;       // under the picture
    const char* notFoundTitle;  // a page address that leads nowhere
    const char* notFoundText;
    const char* goneTitle;  // a picture taken down
    const char* goneText;

    // Spanish first: the language of the source and of a reader who asks for none of ours.
    static const std::array<PageLanguage, 7>& all();
    // The language of ours an Accept-Language header asks for; Spanish when it asks for none.
    static const PageLanguage& forReader(std::string_view acceptLanguage);
};

}  // namespace share
