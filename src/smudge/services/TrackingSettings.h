#pragma once

#include "smudge/services/MeasurementTrackerService.h"

#include <optional>
#include <string>

namespace smudge {

// The analytics accounts and where the hits go: settings of the build, which environment
// variables of the same names override (SMUDGE_ANALYTICS_FIRST_PROPERTY and so on, see
// cmake/Tracking.cmake).
struct TrackingSettings {
    std::string firstPropertyId;
    std::string secondPropertyId;
    MeasurementAccount measurement;
    std::string collectorUrl;                 // empty: no collector
    std::optional<std::string> analyticsLog;  // a file that receives every hit, one JSON line each

    // The build's settings with the environment's overrides; no analytics log.
    static TrackingSettings fromBuild();
};

}  // namespace smudge
