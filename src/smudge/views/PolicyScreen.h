#pragma once

#include "display/FitArea.h"
#include "kestrel/navigation/ModalViewScreen.h"

#include <memory>
#include <string>

namespace display {
class PageView;
}
namespace host {
class HttpClient;
}

namespace smudge {

// The terms of use over everything the app draws in the area below the toolbar, in the language
// the app speaks: the app's own copy (the file the share server serves too) at once, replaced by
// the web host's page "/Policy.html", asked for in that language, when that answers, since the gate
// asks the adult to accept the terms even where no share server can be reached. The page exists
// only between the end of the rising movement and the start of the leaving one, so it never slides.
class PolicyScreen final : public kestrel::ModalViewScreen {
public:
    static constexpr std::uint32_t ToolbarColor = 0x3E3733;
    static constexpr std::uint32_t PageColor = 0x8848C5;

    PolicyScreen();
    ~PolicyScreen() override;

    // Lets the parental gates open it by name, sliding up over the screen below.
    static void registerScreen();

    std::string trackingName() const override { return "Terms and conditions"; }

    void create() override;
    void show(const std::string& action) override;
    void hide(const std::string& action) override;
    void dispose() override;

    // The page while it is shown, else null.
    const std::shared_ptr<display::PageView>& pageView() const { return pageView_; }

protected:
    void onNavigationToolbarAction(const std::string& itemId) override;

private:
    void openPage();
    void closePage();

    std::shared_ptr<display::FitArea> background_;
    std::shared_ptr<display::PageView> pageView_;
    std::unique_ptr<host::HttpClient> loader_;  // dropped with the page, so no late answer lands
    bool leaving_ = false;                      // a close came: the page must not appear any more
};

}  // namespace smudge
