#pragma once

#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace smudge {

// How the app reports its use: every screen shown, named events and errors. Calls return nothing
// and report no failure; delivery is the trackers' business.
class ITrackerService {
public:
    static constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

    virtual ~ITrackerService() = default;

    // Whether this tracker can report on this device.
    virtual bool isSupported() const = 0;
    virtual void trackScreenView(const std::string& screenName) = 0;
    // Implementations take the label and the value as given; only callers use the defaults.
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label = std::nullopt,
                            double value = NoValue) = 0;
    // Fatal for an error that escaped every handler.
    virtual void trackException(const std::exception& error, bool fatal) = 0;
};

}  // namespace smudge
