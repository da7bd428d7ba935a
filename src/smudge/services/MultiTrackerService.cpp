/*
 * Fans each tracking call out to a list of trackers that is fixed at construction. Events have
 * their missing parts filled in once, before the loop, so that every tracker gets the same values.
 */
#include "smudge/services/MultiTrackerService.h"

#include <cmath>

namespace smudge {

MultiTrackerService::MultiTrackerService(const std::vector<std::shared_ptr<ITrackerService>>& trackers) {
    for (const auto& tracker : trackers) {
        // The null test comes first, so empty entries are dropped instead of being asked.
        if (tracker && tracker->isSupported()) trackers_.push_back(tracker);
    }
}

void MultiTrackerService::trackScreenView(const std::string& screenName) {
    for (const auto& tracker : trackers_) tracker->trackScreenView(screenName);
}

void MultiTrackerService::trackEvent(const std::string& category, const std::string& action,
                                     const std::optional<std::string>& label, double value) {
    std::optional<std::string> sentLabel = label.value_or("");
    // NaN stands for a missing value: NaN goes on as 0, while 2.5 or a negative number passes
    // unchanged.
    double sentValue = std::isnan(value) ? 0 : value;
    for (const auto& tracker : trackers_) tracker->trackEvent(category, action, sentLabel, sentValue);
}

void MultiTrackerService::trackException(const std::exception& error, bool fatal) {
    for (const auto& tracker : trackers_) tracker->trackException(error, fatal);
}

}  // namespace smudge
