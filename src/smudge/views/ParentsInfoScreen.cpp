/*
 * Builds a modal page from a library clip, fills its version, usage and language placeholders, and
 * rebuilds it when a language is picked. create() sets up what outlasts a rebuild: the toolbar,
 * its extra choices and the coloured area that holds the page. showContent() then makes a fresh
 * clip and language list, and a choice in that list leads back to it through a deferred call.
 * dispose() must cancel that call before the members it uses are released.
 */
#include "smudge/views/ParentsInfoScreen.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "host/AppExit.h"
#include "kestrel/Device.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "motion/Juggler.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/controls/LanguageList.h"
#include "smudge/controls/ParentsToolbarChoices.h"
#include "smudge/services/LanguageSetting.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/SoundSetting.h"
#include "smudge/services/TrackingSettings.h"
#include "text/Catalogue.h"
#include "text/Translation.h"

namespace smudge {

// Defined here, not in the header, because the header only forward-declares ParentsToolbarChoices
// and its unique_ptr needs the complete type to destroy it.
ParentsInfoScreen::ParentsInfoScreen() = default;
ParentsInfoScreen::~ParentsInfoScreen() = default;

void ParentsInfoScreen::create() {
    ViewScreen::create();
    auto library = GetService<assets::Library>();
    navigationToolbar()
        ->setTint(PageColor)
        .setBackgroundColor(ToolbarColor)
        .addToRight(library->create("CloseButton"), "close");
    // A child finds the quit button as easily as a parent does.
    choices_ = std::make_unique<ParentsToolbarChoices>(GetService<SoundSetting>(), [this] {
        ParentalGate::present(GetService<kestrel::IDialogService>(), ParentalGate::Purpose::Quit,
                              [] { host::AppExit::request(); });
    });
    choices_->addTo(*navigationToolbar(), *library);

    page_ = std::make_shared<display::FitArea>(kestrel::Device::contentSize());
    page_->setFillColor(PageColor);
    addChild(page_);

    showContent();
}

void ParentsInfoScreen::showContent() {
    auto library = GetService<assets::Library>();
    auto content = library->createClip("ParentsInfoContent");
    if (auto version = content->getChildByNameAs<display::TextField>("version"))
        // TRANSLATORS: %1 is the app's version number, such as "1.4.0".
        version->setText(text::fill(text::tr("Versión %1"), {kestrel::Device::appVersion()}));
    if (auto usage = content->getChildByNameAs<display::TextField>("usageTxt"))
        usage->setText(
            text::tr(TrackingSettings::fromBuild().collectorUrl.empty() ? UsageKeptText : UsageSentText));
    // Null on the first build; on a rebuild the old list is disposed before its replacement is
    // made.
    if (languages_) languages_->dispose();
    languages_.reset();
    // The text field only marks a place: its position and width go to the list, which joins the
    // same clip and so shares its coordinates.
    if (auto place = content->getChildByNameAs<display::TextField>("languages")) {
        languages_ = std::make_shared<LanguageList>(*library, text::Catalogue::language(), place->boxWidth());
        languages_->setPosition(place->x(), place->y());
        content->addChild(languages_);
        languages_->chosen.subscribe([this](const std::string& language) { onLanguageChosen(language); });
    }
    page_->setContent(content);
}

void ParentsInfoScreen::onLanguageChosen(const std::string& language) {
    ActionSounds::play(ActionSounds::PictureTap);
    GetService<LanguageSetting>()->choose(language);
    // The page is built again in the new language once the tap that chose it is over: the list
    // that took the tap goes with the old page.
    if (renewal_) renewal_->kill();
    renewal_ = motion::Juggler::main().delayedCall(0, [this] {
        renewal_.reset();
        // The toolbar lies outside the page's content, so showContent() alone would leave it as it
        // was.
        choices_->renew(*navigationToolbar(), *GetService<assets::Library>());
        showContent();
    });
}

void ParentsInfoScreen::onNavigationToolbarAction(const std::string& itemId) {
    // The extra choices see the id first; one they don't handle, such as "close", closes the page.
    if (choices_ && choices_->handle(itemId, *navigationToolbar())) return;
    ActionSounds::play(ActionSounds::Close);
    navigator()->pop();
}

void ParentsInfoScreen::dispose() {
    // The pending call captures a bare this and dereferences choices_ and page_, both reset below.
    if (renewal_) renewal_->kill();
    renewal_.reset();
    if (languages_) languages_->dispose();
    languages_.reset();
    ViewScreen::dispose();
    page_.reset();
    choices_.reset();
}

}  // namespace smudge
