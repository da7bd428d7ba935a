/*
 * Builds the server's HTML pages as strings, and the style sheet they link to. Each page method
 * writes its own title and body from the reader's PageLanguage and hands both to one shared frame.
 * The frame escapes the title but not the body, so a picture's name is escaped by the method that
 * puts it there.
 */
#include "Pages.h"

namespace share {
namespace {

// The title is plain text and is escaped here; the body goes in as markup, so a caller must escape
// any outside text in it first.
std::string page(const PageLanguage& language, const std::string& title, const std::string& body) {
    return std::string("<!DOCTYPE html>\n<html lang=\"") + language.tag +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           Pages::escapeHtml(title) +
           "</title>\n<link rel=\"stylesheet\" href=\"/share.css\">\n"
           // No icon: a browser would otherwise ask the server for one on every page.
           "<link rel=\"icon\" href=\"data:,\">\n</head>\n<body>\n" +
           body + "</body>\n</html>\n";
}

}  // namespace

// Reads the source once and never its own output, so an added ampersand is not escaped again:
// a<b&c becomes a&lt;b&amp;c. Both kinds of quote are replaced, so the result also fits inside a
// quoted attribute. Bytes of multi-byte UTF-8 characters match no case and pass unchanged.
std::string Pages::escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The id goes into the image path unescaped, so it must already have the form of a picture id.
std::string Pages::picture(const std::string& id, const std::string& name, const PageLanguage& language) {
    const std::string shown = name.empty() ? language.untitled : name;
    // The title is passed raw because page escapes it; escaping it here too would show "&amp;" to
    // the reader for a plain "&".
    return page(language, shown + " · Smudge",
                "<main>\n<h1>" + escapeHtml(shown) + "</h1>\n<figure><img src=\"/p/" + id + ".jpg\" alt=\"" +
                    escapeHtml(shown) + "\"></figure>\n<p class=\"note\">" + language.sharedBy +
                    "</p>\n<p class=\"note\"><a href=\"/Policy.html\">" + language.termsTitle +
                    "</a></p>\n</main>\n");
}

std::string Pages::policy(const PageLanguage& language) {
    // The terms are the whole body, with no main element or heading added around them, and are
    // read as markup.
    return page(language, std::string(language.termsTitle) + " · Smudge", language.terms);
}

std::string Pages::notFound(const PageLanguage& language) {
    return page(language, std::string(language.notFoundTitle) + " · Smudge",
                std::string("<main>\n<h1>") + language.notFoundTitle + "</h1>\n<p>" + language.notFoundText +
                    "</p>\n</main>\n");
}

std::string Pages::gone(const PageLanguage& language) {
    return page(language, std::string(language.goneTitle) + " · Smudge",
                std::string("<main>\n<h1>") + language.goneTitle + "</h1>\n<p>" + language.goneText +
                    "</p>\n</main>\n");
}

// Served apart from the pages because their policy, style-src 'self', blocks inline styles. The
// overflow-wrap rule lets a long name without spaces break instead of running past the box.
const char* Pages::style() {
    return "body{margin:0;background:#8848C5;color:#3E3733;font-family:Andika,\"DejaVu Sans\",sans-serif}\n"
           "main{max-width:880px;margin:32px auto;padding:24px 32px;background:#FFFFFF;border-radius:24px}\n"
           "h1{margin:0 0 16px;font-size:2em;text-align:center;overflow-wrap:anywhere}\n"
           "h2{font-size:1.3em;margin:24px 0 8px}\n"
           "figure{margin:0;text-align:center}\n"
           "img{max-width:100%;height:auto;border:8px solid #BCBD72;border-radius:12px}\n"
           ".note{text-align:center;color:#6B5F58}\n"
           "a{color:#8848C5}\n";
}

}  // namespace share
