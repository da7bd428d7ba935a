#pragma once

#include "display/FitArea.h"
#include "kestrel/navigation/ModalViewScreen.h"
#include "text/Translation.h"

#include <memory>
#include <string>

namespace motion {
class DelayedCall;
}

namespace smudge {

class LanguageList;
class ParentsToolbarChoices;

// The page for parents, drawn in the editor, with the app's version filled in. It rises over the
// home screen and goes with its close button or the back key. Its toolbar also holds the sound
// switch and the way out of the app; its foot lists the languages, and a tap on one shows the page
// in it at once (the screens beneath follow when they come back).
class ParentsInfoScreen final : public kestrel::ModalViewScreen {
public:
    static constexpr std::uint32_t ToolbarColor = 0x3E3733;
    static constexpr std::uint32_t PageColor = 0x8848C5;
    // What the page says of usage data, true to the build: only a collector takes it away.
    static constexpr const char* UsageSentText = text::trNoop(
        "La aplicación envía datos de uso (pantallas visitadas y errores) para poder mejorarla.");
    static constexpr const char* UsageKeptText =
        text::trNoop("Esta versión no envía datos de uso: ninguno sale de este dispositivo.");

    ParentsInfoScreen();
    ~ParentsInfoScreen() override;

    std::string trackingName() const override { return "For parents"; }

    void create() override;
    void dispose() override;

protected:
    void onNavigationToolbarAction(const std::string& itemId) override;

private:
    void showContent();
    void onLanguageChosen(const std::string& language);

    std::shared_ptr<display::FitArea> page_;
    std::unique_ptr<ParentsToolbarChoices> choices_;
    std::shared_ptr<LanguageList> languages_;
    std::shared_ptr<motion::DelayedCall> renewal_;  // the page built again in a new language
};

}  // namespace smudge
