/*
 * Turns screen views, events and exceptions into hits and hands each one to the sinks in list
 * order. A hit copies the property id and the app's identity as it is built, so the setters affect
 * later hits only. With no sinks the hit is simply dropped.
 */
#include "smudge/services/WebAnalyticsTracker.h"

#include <cmath>

namespace smudge {

WebAnalyticsTracker::WebAnalyticsTracker(std::string trackingId, AnalyticsSinks sinks)
    : trackingId_(std::move(trackingId)), sinks_(std::move(sinks)) {}

void WebAnalyticsTracker::sendScreenView(const std::string& screenName) {
    AnalyticsHit hit = newHit("screenview");
    hit.name = screenName;
    send(hit);
}

void WebAnalyticsTracker::sendEvent(const std::string& category, const std::string& action,
                                    const std::optional<std::string>& label, double value) {
    AnalyticsHit hit = newHit("event");
    hit.category = category;
    hit.action = action;
    hit.label = label;
    // NaN stands for "no value", while 0 is a real value and is sent. It needs isnan, since NaN
    // compares unequal even to itself.
    if (!std::isnan(value)) hit.value = value;
    send(hit);
}

void WebAnalyticsTracker::sendException(const std::string& description, bool fatal) {
    AnalyticsHit hit = newHit("exception");
    hit.description = description;
    hit.fatal = fatal;
    send(hit);
}

AnalyticsHit WebAnalyticsTracker::newHit(const char* kind) const {
    AnalyticsHit hit;
    hit.tracker = "web-analytics";
    hit.property = trackingId_;
    hit.hit = kind;
    hit.context = {{"appId", appId_}, {"appVersion", appVersion_}, {"appName", appName_}};
    return hit;
}

void WebAnalyticsTracker::send(const AnalyticsHit& hit) const {
    for (const auto& sink : sinks_) sink->send(hit);
}

}  // namespace smudge
