#include "Pages.h"

#include "TermsText.h"

namespace share {
namespace {

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           Pages::escapeHtml(title) +
           "</title>\n<link rel=\"stylesheet\" href=\"/share.css\">\n"
           // No icon: a browser would otherwise ask the server for one on every page.
           "<link rel=\"icon\" href=\"data:,\">\n</head>\n<body>\n" +
           body + "</body>\n</html>\n";
}

}  // namespace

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

std::string Pages::picture(const std::string& id, const std::string& name) {
    const std::string shown = name.empty() ? "Un cuadro de Smudge" : name;
    return page(
        shown + " · Smudge",
        "<main>\n<h1>" + escapeHtml(shown) + "</h1>\n<figure><img src=\"/p/" + id + ".jpg\" alt=\"" +
            escapeHtml(shown) +
            "\"></figure>\n<p class=\"note\">Pintado con Smudge y compartido por una persona adulta.</p>\n"
            "<p class=\"note\"><a href=\"/Policy.html\">Condiciones de uso</a></p>\n</main>\n");
}

std::string Pages::policy() { return page("Condiciones de uso · Smudge", Terms::Spanish); }

std::string Pages::notFound() {
    return page(
        "Cuadro no encontrado · Smudge",
        "<main>\n<h1>Cuadro no encontrado</h1>\n<p>Esta dirección no lleva a ningún cuadro.</p>\n</main>\n");
}

std::string Pages::gone() {
    return page(
        "Cuadro retirado · Smudge",
        "<main>\n<h1>Cuadro retirado</h1>\n<p>Este cuadro se ha retirado a petición de quien lo compartió."
        "</p>\n</main>\n");
}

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
