#pragma once

#include "smudge/services/IAnalyticsSink.h"
#include "smudge/services/WebAnalyticsTracker.h"

#include <memory>
#include <string>

namespace smudge {

// The web-analytics extension: one analytics instance with one default tracker, shared by every
// tracker service that is given this extension. It works on a device where its hits have
// somewhere to go.
class WebAnalyticsExtension final {
public:
    explicit WebAnalyticsExtension(AnalyticsSinks sinks);

    bool isSupported() const { return !sinks_.empty(); }
    bool hasInstance() const { return tracker_ != nullptr; }
    // The instance's default tracker starts out on `trackingId`. A second call does nothing.
    void createInstance(const std::string& trackingId);
    // Null until the instance exists.
    const std::shared_ptr<WebAnalyticsTracker>& defaultTracker() const { return tracker_; }

private:
    AnalyticsSinks sinks_;
    std::shared_ptr<WebAnalyticsTracker> tracker_;
};

}  // namespace smudge
