#pragma once

#include "smudge/services/AnalyticsHit.h"

#include <memory>
#include <vector>

namespace smudge {

// Where the trackers' hits go: a log file, a collector.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void send(const AnalyticsHit& hit) = 0;
};

using AnalyticsSinks = std::vector<std::shared_ptr<IAnalyticsSink>>;

}  // namespace smudge
