#pragma once

#include "display/Sprite.h"
#include "smudge/services/IAnalyticsSink.h"

#include <string>

namespace smudge {

// The measurement library's tracker. It lives in the display tree, as the library asks, but draws
// nothing and lets every tap through. Its settings are set field by field before the first page
// view.
class MeasurementTracker final : public display::Sprite {
public:
    explicit MeasurementTracker(AnalyticsSinks sinks);

    std::string reportSuite;
    std::string dataCenter;
    std::string visitorNamespace;
    std::string trackingServer;
    bool debugTracking = false;  // every page view also goes to the debug log
    bool trackLocal = false;     // send from an app run from local files, as an installed app is
    std::string charSet;
    std::string currencyCode;
    bool trackClickMap = false;
    std::string pageName;

    // Sends a page view of pageName. With no sink the page view goes only to the debug log.
    void track();

private:
    AnalyticsSinks sinks_;
};

}  // namespace smudge
