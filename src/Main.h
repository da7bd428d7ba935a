#pragma once

#include "display/Sprite.h"

#include <optional>
#include <string>

// The root display container of the app. Once it is on the stage it sets the stage up, measures
// the device, starts the framework and pushes the first screen. The host tells it when the
// system puts the app in the background and brings it back.
class Main final : public display::Sprite {
public:
    // analyticsLog: a file that receives every analytics hit, one JSON object a line. webHost: the
    // share server, when the command line names one. soleInstance: this process holds the data
    // folder alone, so files that no picture names may be swept away at start. soundThisRun false:
    // silent, whatever the parents' choice.
    explicit Main(std::optional<std::string> analyticsLog = std::nullopt,
                  std::optional<std::string> webHost = std::nullopt, bool soleInstance = false,
                  bool soundThisRun = true);

    // Runs start-up when Main is on the stage and has not started yet; otherwise does nothing.
    // Being added to the stage runs it too.
    void startUp();

    void activate();
    void deactivate();
    // The app is ending, its platform still alive: the files being written land, then screens,
    // dialogs and services are released.
    void shutDown();

private:
    std::optional<std::string> analyticsLog_;
    std::optional<std::string> webHost_;
    bool soleInstance_ = false;
    bool soundThisRun_;
    bool started_ = false;
};
