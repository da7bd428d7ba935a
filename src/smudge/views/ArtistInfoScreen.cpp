/*
 * Shows one painter's face and biography on a page in the painter's colour, and closes it by
 * popping the navigator. The constructor only stores the name, text and colour; create() builds
 * the toolbar and the fitted area from them. The colour serves both, and the name selects the
 * face's frame. The toolbar action and a tap on the face both end in the same pop, and dispose()
 * lets go of what create() made.
 */
#include "smudge/views/ArtistInfoScreen.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "kestrel/Device.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "smudge/controls/ActionSounds.h"
#include "text/Translation.h"

#include <algorithm>
#include <cctype>

namespace smudge {
namespace {

// The toolbar's items are shown white on the painter's colour.
constexpr std::uint32_t ToolbarTint = 0xFFFFFF;

// The parameter is an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// The constants hold the Spanish source text; the lookup with text::tr waits until create().
// Adjacent literals are joined with nothing between them, so each piece but the last must end in
// its own space.
const char* const ArtistInfoScreen::CollageBiography = text::trNoop(
    // TRANSLATORS: a painter speaks to a child of three to seven; the name is a playful one that
    // may be made up afresh in your language.
    "Hola, me llamo Tomás Tijeras y hago cuadros con recortes de papel. Lo que más me gusta es buscar "
    "ojos, narices y bocas en revistas viejas y juntarlos hasta inventar caras que nadie ha visto nunca. "
    "A veces pongo tres ojos en una cara o una boca encima de la nariz, y me río muchísimo. Mis cuadros "
    "se reconocen enseguida: son caras locas hechas de trocitos de papel de muchos colores. ¿Quieres "
    "inventar "
    "una conmigo?");

const char* const ArtistInfoScreen::SplatterBiography = text::trNoop(
    "Soy Nico Goterón y pinto salpicando. Pongo un lienzo enorme en el suelo, mojo un palo en la "
    "pintura y la dejo caer en hilos y gotas mientras doy vueltas a su alrededor. Me encanta el ruido "
    "que hacen las gotas al caer: ¡plic, plac, plof! Mis cuadros se reconocen por sus líneas enredadas "
    "como espaguetis y sus manchas redondas de todos los colores. ¡Ponte un delantal y salpica conmigo!");

const char* const ArtistInfoScreen::PosterBiography = text::trNoop(
    "Me llamo Paco Carteles y hago carteles de colores muy chillones. Hago una foto de cualquier cosa, "
    "una lata de sopa, mi perro o mi abuela, y la imprimo en gris muchas veces. Después pinto cada copia "
    "de un color distinto: rosa chicle, naranja, verde limón o azul eléctrico. Mis cuadros se reconocen "
    "porque las cosas de todos los días parecen estrellas de cine. ¿Qué foto pintamos hoy?");

const char* const ArtistInfoScreen::BloomBiography = text::trNoop(
    "Me llamo Florencio Semilla y soy pintor y jardinero. Por las mañanas riego mi jardín y por las "
    "tardes pinto las flores alrededor del jarrón que tengo en la ventana. Me encanta ver cómo se abren "
    "poco a poco, como si se despertaran de una siesta muy larga. Mis cuadros se reconocen por sus flores "
    "redondas y gordas que crecen hacia todos los lados. ¿Me ayudas a plantar unas cuantas?");

const char* const ArtistInfoScreen::FreeBiography = text::trNoop(
    "¡Hola! Soy Lola Garabato y dibujo en una hoja en blanco todo lo que se me ocurre. Llevo siempre "
    "encima mis ceras, mis rotuladores, un pincel y una goma de borrar. Con un bote de pintura relleno "
    "las formas y con mis sellos pongo caras, ojos y flores donde más me gusta. Mis dibujos se "
    "reconocen por sus colores mezclados y sus garabatos llenos de alegría. ¿Qué dibujamos hoy tú y yo?");

ArtistInfoScreen::ArtistInfoScreen(std::string name, std::string description, std::uint32_t backgroundColor)
    : name_(std::move(name)), description_(std::move(description)), backgroundColor_(backgroundColor) {}

void ArtistInfoScreen::create() {
    ViewScreen::create();
    auto library = GetService<assets::Library>();
    navigationToolbar()
        ->setTint(ToolbarTint)
        .setBackgroundColor(backgroundColor_)
        .addToRight(library->create("CloseButton"), "close");

    // The page keeps its proportions and is held to the top, centred across the width; the fill
    // gives the area the same colour as the toolbar.
    area_ = std::make_shared<display::FitArea>(kestrel::Device::contentSize(),
                                               display::ScaleMode::ProportionalInside,
                                               display::HorizontalAlign::Center, display::VerticalAlign::Top);
    area_->setFillColor(backgroundColor_);
    addChild(area_);

    auto content = library->createClip("ArtistInfoContent");
    // Both children are looked up by instance name and skipped when absent, so renaming one in the
    // asset drops the biography or the face without an error.
    if (auto text = content->getChildByNameAs<display::TextField>("descriptionTxt"))
        text->setText(text::tr(description_));
    if (auto face = content->getChildByNameAs<display::MovieClip>("infoFace")) {
        // The frame label is the lower-case name: "Collage" stops the clip at "collage".
        face->gotoAndStop(lowerCase(name_));
        // The handler captures this screen as a bare pointer, so the binding is kept as a member
        // and released in dispose().
        faceTap_ = std::make_unique<display::PointerBinding>(
            *face, display::EventType::Click, [this](display::PointerEvent&) { navigator()->pop(); });
    }
    area_->setContent(content);
}

// The item's id is ignored, since "close" is the one item this screen adds; another button would
// need a check here, or it would close the page too.
void ArtistInfoScreen::onNavigationToolbarAction(const std::string&) {
    ActionSounds::play(ActionSounds::Close);
    navigator()->pop();
}

void ArtistInfoScreen::dispose() {
    ViewScreen::dispose();
    // The binding was made on a reference to the face inside the area's content, so it goes before
    // the area does.
    faceTap_.reset();
    area_.reset();
}

}  // namespace smudge
