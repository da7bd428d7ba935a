#pragma once

#include "smudge/services/IAnalyticsSink.h"
#include "smudge/model/ITrackerService.h"

#include <memory>
#include <string>

namespace display {
class DisplayObjectContainer;
}

namespace smudge {

class MeasurementTracker;

// The settings of the measurement account.
struct MeasurementAccount {
    std::string reportSuite;
    std::string dataCenter;
    std::string visitorNamespace;
    std::string trackingServer;
};

// Reports screen views as page views of the measurement library; events and errors are not its
// business. Its tracker stays under the app's root for the whole run.
class MeasurementTrackerService final : public ITrackerService {
public:
    MeasurementTrackerService(const std::shared_ptr<display::DisplayObjectContainer>& root,
                              const MeasurementAccount& account, AnalyticsSinks sinks);

    bool isSupported() const override { return true; }
    void trackScreenView(const std::string& screenName) override;
    void trackEvent(const std::string&, const std::string&, const std::optional<std::string>&,
                    double) override {}
    void trackException(const std::exception&, bool) override {}

private:
    std::shared_ptr<MeasurementTracker> tracker_;
};

}  // namespace smudge
