#pragma once

#include "host/analytics/CollectorUplink.h"
#include "smudge/services/IAnalyticsSink.h"

#include <filesystem>
#include <string>

namespace smudge {

// Posts every hit, with the tracker's context, to an analytics collector. The hits wait in the
// app's database until the collector has taken them, across restarts and dead networks.
class CollectorAnalyticsSink final : public IAnalyticsSink {
public:
    CollectorAnalyticsSink(std::string collectorUrl, const std::filesystem::path& databaseFile);

    void send(const AnalyticsHit& hit) override;

private:
    host::CollectorUplink uplink_;
};

}  // namespace smudge
