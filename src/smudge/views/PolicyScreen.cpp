#include "smudge/views/PolicyScreen.h"

#include "smudge/controls/ActionSounds.h"
#include "smudge/views/ScreenRegistry.h"

#include "assets/Library.h"
#include "display/PageView.h"
#include "display/Stage.h"
#include "host/HttpClient.h"
#include "kestrel/Device.h"
#include "kestrel/navigation/INavigationToolbar.h"
#include "smudge/services/SpokenLanguage.h"
#include "smudge/services/TermsLanguage.h"
#include "smudge/services/WebHost.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace smudge {
namespace {

constexpr std::chrono::milliseconds PageStallLimit{30000};

}  // namespace

PolicyScreen::PolicyScreen() = default;

void PolicyScreen::registerScreen() {
    ScreenRegistry::add(ScreenRegistry::PolicyScreen,
                        [](kestrel::INavigator& navigator, const ScreenRegistry::Arguments&) {
                            navigator.pushModal<PolicyScreen>();
                        });
}

// The page view is a child of the stage and would stay there if the screen went without removing
// it.
PolicyScreen::~PolicyScreen() { closePage(); }

void PolicyScreen::create() {
    ViewScreen::create();
    leaving_ = false;
    navigationToolbar()
        ->setTint(PageColor)
        .setBackgroundColor(ToolbarColor)
        .addToRight(GetService<assets::Library>()->create("CloseButton"), "close");
    background_ = std::make_shared<display::FitArea>(kestrel::Device::contentSize());
    background_->setFillColor(PageColor);
    addChild(background_);
}

void PolicyScreen::show(const std::string& action) {
    ViewScreen::show(action);
    shown().subscribeOnce([this] {
        if (!leaving_) openPage();
    });
}

void PolicyScreen::openPage() {
    auto* stage = this->stage();
    if (!stage || pageView_) return;
    const display::Rect& area = kestrel::Device::contentSize();
    // A big tablet shows the page as the 1024 x 768 one does, larger; a phone keeps its own size.
    const double zoom = std::max(1.0, kestrel::Device::scaleFactor());
    pageView_ = std::make_shared<display::PageView>(area.width, area.height, zoom);
    pageView_->setPosition(area.x, area.y);
    stage->addChild(pageView_);
    // In the language the app speaks now, which a parent may have changed since the last time.
    const TermsLanguage terms(GetService<SpokenLanguage>()->current());
    std::ifstream own(terms.ownCopy(GetService<assets::Library>()->root()));
    if (own) pageView_->setHtml(std::string(std::istreambuf_iterator<char>(own), {}));
    loader_ = std::make_unique<host::HttpClient>(PageStallLimit);
    // Without the web host's page, our own copy stays. Its page is the host's own terms, so it
    // takes the place of ours in whichever language the host answers.
    loader_->get(GetService<WebHost>()->address(WebHost::PolicyPath),
                 {{"Accept-Language", terms.acceptLanguage()}}, [this](const host::HttpClient::Response& r) {
                     if (pageView_ && r.status == 200) pageView_->setHtml(r.body);
                 });
}

void PolicyScreen::closePage() {
    // The loader goes first because its callback uses this screen and the page view.
    loader_.reset();
    if (!pageView_) return;
    if (auto* parent = pageView_->parent()) parent->removeChild(*pageView_);
    pageView_.reset();
}

void PolicyScreen::hide(const std::string& action) {
    // Set before closing, so an entrance that ends later does not open the page again.
    leaving_ = true;
    closePage();
    ViewScreen::hide(action);
}

void PolicyScreen::onNavigationToolbarAction(const std::string&) {
    ActionSounds::play(ActionSounds::Close);
    navigator()->pop();
}

void PolicyScreen::dispose() {
    leaving_ = true;
    closePage();
    ViewScreen::dispose();
    background_.reset();
}

}  // namespace smudge
