#include "smudge/views/ParentsInfoScreen.h"

#include "assets/Library.h"
#include "display/MovieClip.h"
#include "display/TextField.h"
#include "kestrel/Device.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "smudge/services/TrackingSettings.h"

namespace smudge {

void ParentsInfoScreen::create() {
    ViewScreen::create();
    auto library = GetService<assets::Library>();
    navigationToolbar()
        ->setTint(PageColor)
        .setBackgroundColor(ToolbarColor)
        .addToRight(library->create("CloseButton"), "close");

    page_ = std::make_shared<display::FitArea>(kestrel::Device::contentSize());
    page_->setFillColor(PageColor);
    addChild(page_);

    auto content = library->createClip("ParentsInfoContent");
    if (auto version = content->getChildByNameAs<display::TextField>("version"))
        version->setText("Versión " + kestrel::Device::appVersion());
    if (auto usage = content->getChildByNameAs<display::TextField>("usageTxt"))
        usage->setText(TrackingSettings::fromBuild().collectorUrl.empty() ? UsageKeptText : UsageSentText);
    page_->setContent(content);
}

void ParentsInfoScreen::onNavigationToolbarAction(const std::string&) { navigator()->pop(); }

void ParentsInfoScreen::dispose() {
    ViewScreen::dispose();
    page_.reset();
}

}  // namespace smudge
