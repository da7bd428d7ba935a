#pragma once

#include "smudge/services/IAnalyticsSink.h"

#include <optional>
#include <string>

namespace smudge {

// The web-analytics extension's tracker: whatever property id is set on it when a hit is sent
// is the property that receives the hit.
class WebAnalyticsTracker final {
public:
    WebAnalyticsTracker(std::string trackingId, AnalyticsSinks sinks);

    void setTrackingId(std::string id) { trackingId_ = std::move(id); }
    void setAppId(std::string id) { appId_ = std::move(id); }
    void setAppVersion(std::string version) { appVersion_ = std::move(version); }
    void setAppName(std::string name) { appName_ = std::move(name); }

    void sendScreenView(const std::string& screenName);
    // A null label and a NaN value are left out of the hit.
    void sendEvent(const std::string& category, const std::string& action,
                   const std::optional<std::string>& label, double value);
    void sendException(const std::string& description, bool fatal);

private:
    AnalyticsHit newHit(const char* kind) const;
    void send(const AnalyticsHit& hit) const;

    std::string trackingId_;
    std::string appId_;
    std::string appVersion_;
    std::string appName_;
    AnalyticsSinks sinks_;
};

}  // namespace smudge
