#include "smudge/views/ParentsInfoScreen.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "host/AppExit.h"
#include "kestrel/Device.h"
#include "kestrel/dialogs/IDialogService.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "smudge/controls/ActionSounds.h"
#include "smudge/controls/ParentsToolbarChoices.h"
#include "smudge/services/ParentalGate.h"
#include "smudge/services/SoundSetting.h"
#include "smudge/services/TrackingSettings.h"
#include "text/Translation.h"

namespace smudge {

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

    auto content = library->createClip("ParentsInfoContent");
    if (auto version = content->getChildByNameAs<display::TextField>("version"))
        // TRANSLATORS: %1 is the app's version number, such as "1.4.0".
        version->setText(text::fill(text::tr("Versión %1"), {kestrel::Device::appVersion()}));
    if (auto usage = content->getChildByNameAs<display::TextField>("usageTxt"))
        usage->setText(
            text::tr(TrackingSettings::fromBuild().collectorUrl.empty() ? UsageKeptText : UsageSentText));
    page_->setContent(content);
}

void ParentsInfoScreen::onNavigationToolbarAction(const std::string& itemId) {
    if (choices_ && choices_->handle(itemId, *navigationToolbar())) return;
    ActionSounds::play(ActionSounds::Close);
    navigator()->pop();
}

void ParentsInfoScreen::dispose() {
    ViewScreen::dispose();
    page_.reset();
    choices_.reset();
}

}  // namespace smudge
