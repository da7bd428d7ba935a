#pragma once

#include "smudge/model/ITrackerService.h"

#include <memory>
#include <string>

namespace smudge {

class WebAnalyticsExtension;
class WebAnalyticsTracker;

// Reports to one web-analytics property through the extension. Every instance shares the
// extension's one tracker and puts its own property id on it right before each hit, so two
// instances report to two properties.
class GoogleAnalyticsTrackerService final : public ITrackerService {
public:
    // Without the extension on this device the service is unsupported and does nothing.
    GoogleAnalyticsTrackerService(std::string propertyId, const std::string& appId,
                                  const std::string& appVersion, const std::string& appName,
                                  const std::shared_ptr<WebAnalyticsExtension>& extension);

    bool isSupported() const override { return supported_; }
    void trackScreenView(const std::string& screenName) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, double value) override;
    // The description is the message, a space and the stack trace, when the error has one.
    void trackException(const std::exception& error, bool fatal) override;

private:
    // The shared tracker with this service's property on it; null when unsupported.
    WebAnalyticsTracker* tracker();

    bool supported_ = false;
    std::string propertyId_;
    std::shared_ptr<WebAnalyticsTracker> tracker_;
};

}  // namespace smudge
