# The analytics settings of the build. Each is a cache variable (-DSMUDGE_ANALYTICS_...=...), and
# an environment variable of the same name overrides it when the app starts. The defaults are
# development accounts; a release build sets its own. No collector by default: hits then go only
# to an --analytics-log file, or nowhere.
set(SMUDGE_ANALYTICS_FIRST_PROPERTY "smudge-dev-1" CACHE STRING "First web-analytics property id")
set(SMUDGE_ANALYTICS_SECOND_PROPERTY "smudge-dev-2" CACHE STRING "Second web-analytics property id")
set(SMUDGE_ANALYTICS_REPORT_SUITE "smudgedev" CACHE STRING "Measurement report suite")
set(SMUDGE_ANALYTICS_DATA_CENTER "" CACHE STRING "Measurement data centre code")
set(SMUDGE_ANALYTICS_VISITOR_NAMESPACE "smudge" CACHE STRING "Measurement visitor namespace")
set(SMUDGE_ANALYTICS_TRACKING_SERVER "" CACHE STRING "Measurement tracking server host")
set(SMUDGE_ANALYTICS_COLLECTOR "" CACHE STRING "Address that receives every hit as a JSON POST (empty: none)")

# Raw string literals, so that a setting needs no escaping.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/smudge/services/TrackingBuildSettings.h @ONLY CONTENT [=[
#pragma once

// Written by cmake/Tracking.cmake from the build's analytics settings.
namespace smudge {

struct TrackingBuildSettings {
    static constexpr const char* FirstPropertyId = R"setting(@SMUDGE_ANALYTICS_FIRST_PROPERTY@)setting";
    static constexpr const char* SecondPropertyId = R"setting(@SMUDGE_ANALYTICS_SECOND_PROPERTY@)setting";
    static constexpr const char* ReportSuite = R"setting(@SMUDGE_ANALYTICS_REPORT_SUITE@)setting";
    static constexpr const char* DataCenter = R"setting(@SMUDGE_ANALYTICS_DATA_CENTER@)setting";
    static constexpr const char* VisitorNamespace = R"setting(@SMUDGE_ANALYTICS_VISITOR_NAMESPACE@)setting";
    static constexpr const char* TrackingServer = R"setting(@SMUDGE_ANALYTICS_TRACKING_SERVER@)setting";
    static constexpr const char* CollectorUrl = R"setting(@SMUDGE_ANALYTICS_COLLECTOR@)setting";
};

}  // namespace smudge
]=])
target_include_directories(smudge_smudge PRIVATE ${CMAKE_BINARY_DIR}/generated)
