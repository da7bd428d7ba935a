/*
 * Turns the tracker's public settings into one page view hit and hands it to each sink in turn.
 * track() reads the fields at the moment of the call, so a changed pageName or setting counts from
 * the next page view on.
 */
#include "smudge/services/MeasurementTracker.h"

#include "kestrel/utils/Log.h"

namespace smudge {

MeasurementTracker::MeasurementTracker(AnalyticsSinks sinks) : sinks_(std::move(sinks)) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void MeasurementTracker::track() {
    // Tested ahead of the log line too: while trackLocal is false, even debugTracking writes
    // nothing.
    if (!trackLocal) return;
    if (debugTracking || sinks_.empty()) kestrel::Log::line("[Measurement] pageview: " + pageName);
    if (sinks_.empty()) return;
    AnalyticsHit hit;
    hit.tracker = "measurement";
    hit.property = reportSuite;
    hit.hit = "pageview";
    hit.name = pageName;
    hit.context = {{"dataCenter", dataCenter},         {"visitorNamespace", visitorNamespace},
                   {"trackingServer", trackingServer}, {"charSet", charSet},
                   {"currencyCode", currencyCode},     {"trackClickMap", trackClickMap ? "true" : "false"}};
    for (const auto& sink : sinks_) sink->send(hit);
}

}  // namespace smudge
