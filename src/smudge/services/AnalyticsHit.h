#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace smudge {

// One report that a tracker hands to the analytics sinks. Nothing in it names the device or the
// child's pictures.
struct AnalyticsHit {
    std::string tracker;   // "web-analytics" or "measurement"
    std::string property;  // the property id or the report suite
    std::string hit;       // "screenview", "event", "exception" or "pageview"
    std::optional<std::string> name;
    std::optional<std::string> category;
    std::optional<std::string> action;
    std::optional<std::string> label;
    std::optional<double> value;
    std::optional<std::string> description;
    std::optional<bool> fatal;
    // What the tracker was configured with (the app's identity, the measurement account), for a
    // collector that serves several apps and accounts.
    std::vector<std::pair<std::string, std::string>> context;

    // One line of JSON with the fields that are set; the context only when asked for. Text that
    // is not valid UTF-8 is repaired rather than refused.
    std::string toJson(bool withContext) const;
};

}  // namespace smudge
