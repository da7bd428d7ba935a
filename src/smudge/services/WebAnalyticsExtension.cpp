/*
 * Creates the shared tracker on the first request and gives it a copy of the sinks.
 */
#include "smudge/services/WebAnalyticsExtension.h"

namespace smudge {

WebAnalyticsExtension::WebAnalyticsExtension(AnalyticsSinks sinks) : sinks_(std::move(sinks)) {}

void WebAnalyticsExtension::createInstance(const std::string& trackingId) {
    if (!tracker_) tracker_ = std::make_shared<WebAnalyticsTracker>(trackingId, sinks_);
}

}  // namespace smudge
