/*
 * Holds the fixed texts of the server's pages in one compile-time table, a row for each language,
 * and picks the row for a reader. The tags are copied out of the table in row order, the
 * Accept-Language chooser is given those tags, and the number it returns is used directly as the
 * row. Everything is constant, so callers share references into the table and no lock is needed.
 */
#include "PageLanguage.h"

#include "AcceptLanguage.h"
#include "TermsText.h"

namespace share {
namespace {

// A row fills PageLanguage by position and all its fields are const char*, so two texts swapped
// within a row still compile and appear in the wrong place.
constexpr std::array<PageLanguage, 7> Languages{{
    {"es", Terms::es, "Condiciones de uso", "Un cuadro de Smudge",
     "Pintado con Smudge y compartido por una persona adulta.", "Cuadro no encontrado",
     "Esta dirección no lleva a ningún cuadro.", "Cuadro retirado",
     "Este cuadro se ha retirado a petición de quien lo compartió."},
    {"en", Terms::en, "Terms of use", "A Smudge picture", "Painted with Smudge and shared by an adult.",
     "Picture not found", "This address does not lead to any picture.", "Picture taken down",
     "This picture was taken down at the request of whoever shared it."},
    {"fr", Terms::fr, "Conditions d’utilisation", "Un dessin de Smudge",
     "Peint avec Smudge et partagé par un adulte.", "Dessin introuvable",
     "Cette adresse ne mène à aucun dessin.", "Dessin retiré",
     "Ce dessin a été retiré à la demande de la personne qui l’a partagé."},
    {"de", Terms::de, "Nutzungsbedingungen", "Ein Bild aus Smudge",
     "Mit Smudge gemalt und von einem Erwachsenen geteilt.", "Bild nicht gefunden",
     "Diese Adresse führt zu keinem Bild.", "Bild zurückgezogen",
     "Dieses Bild wurde auf Wunsch der Person zurückgezogen, die es geteilt hat."},
    {"it", Terms::it, "Condizioni d’uso", "Un disegno di Smudge",
     "Dipinto con Smudge e condiviso da un adulto.", "Disegno non trovato",
     "Questo indirizzo non porta a nessun disegno.", "Disegno ritirato",
     "Questo disegno è stato ritirato su richiesta di chi lo aveva condiviso."},
    {"pt-BR", Terms::pt_BR, "Termos de uso", "Um desenho do Smudge",
     "Pintado com o Smudge e compartilhado por um adulto.", "Desenho não encontrado",
     "Este endereço não leva a nenhum desenho.", "Desenho retirado",
     "Este desenho foi retirado a pedido de quem o compartilhou."},
    {"ca", Terms::ca, "Condicions d’ús", "Un quadre de Smudge",
     "Pintat amb Smudge i compartit per una persona adulta.", "Quadre no trobat",
     "Aquesta adreça no porta a cap quadre.", "Quadre retirat",
     "Aquest quadre s’ha retirat a petició de qui el va compartir."},
}};

// Sized and filled from Languages, so tag i belongs to row i: "pt-BR" is at 5 in both, and a
// choice of 5 gives the Portuguese row.
constexpr std::array<std::string_view, Languages.size()> tags() {
    std::array<std::string_view, Languages.size()> out{};
    for (std::size_t i = 0; i < Languages.size(); ++i) out[i] = Languages[i].tag;
    return out;
}

constexpr auto Tags = tags();

}  // namespace

const std::array<PageLanguage, 7>& PageLanguage::all() { return Languages; }

const PageLanguage& PageLanguage::forReader(std::string_view acceptLanguage) {
    // The index is not checked here, so choose must return one below the number of tags.
    return Languages[AcceptLanguage::choose(acceptLanguage, Tags)];
}

}  // namespace share
