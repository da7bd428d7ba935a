/*
 * Fills the settings one by one, each from its environment variable when that is set and otherwise
 * from the built-in value.
 */
#include "smudge/services/TrackingSettings.h"

#include "smudge/services/TrackingBuildSettings.h"

#include <cstdlib>

namespace smudge {
namespace {

// An empty variable counts too: it switches a setting off, a collector for instance.
std::string setting(const char* variable, const char* built) {
    // Null means the variable is unset. The text is copied into the returned string, so later
    // changes to the environment do not reach it.
    const char* override = std::getenv(variable);
    return override ? override : built;
}

}  // namespace

TrackingSettings TrackingSettings::fromBuild() {
    using Build = TrackingBuildSettings;
    TrackingSettings s;
    s.firstPropertyId = setting("SMUDGE_ANALYTICS_FIRST_PROPERTY", Build::FirstPropertyId);
    s.secondPropertyId = setting("SMUDGE_ANALYTICS_SECOND_PROPERTY", Build::SecondPropertyId);
    s.measurement.reportSuite = setting("SMUDGE_ANALYTICS_REPORT_SUITE", Build::ReportSuite);
    s.measurement.dataCenter = setting("SMUDGE_ANALYTICS_DATA_CENTER", Build::DataCenter);
    s.measurement.visitorNamespace = setting("SMUDGE_ANALYTICS_VISITOR_NAMESPACE", Build::VisitorNamespace);
    s.measurement.trackingServer = setting("SMUDGE_ANALYTICS_TRACKING_SERVER", Build::TrackingServer);
    // When this comes out empty, buildTrackers adds no collector sink.
    s.collectorUrl = setting("SMUDGE_ANALYTICS_COLLECTOR", Build::CollectorUrl);
    return s;
}

}  // namespace smudge
