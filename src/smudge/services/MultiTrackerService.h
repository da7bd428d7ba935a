#pragma once

#include "smudge/model/ITrackerService.h"

#include <memory>
#include <vector>

namespace smudge {

// The tracker the app sees: hands every call to each tracker that works on this device, in the
// order given. It is always supported, so screen views and the crash record are always wired.
class MultiTrackerService final : public ITrackerService {
public:
    // Keeps the trackers that are supported now; the others never hear a call.
    explicit MultiTrackerService(const std::vector<std::shared_ptr<ITrackerService>>& trackers);

    bool isSupported() const override { return true; }
    void trackScreenView(const std::string& screenName) override;
    // A missing label goes on as "" and a missing value as 0.
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, double value) override;
    void trackException(const std::exception& error, bool fatal) override;

private:
    std::vector<std::shared_ptr<ITrackerService>> trackers_;
};

}  // namespace smudge
