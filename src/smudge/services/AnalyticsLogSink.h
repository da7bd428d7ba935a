#pragma once

#include "smudge/services/IAnalyticsSink.h"

#include <filesystem>
#include <fstream>

namespace smudge {

// Appends every hit to a file as one JSON object a line, so that a run can be checked for what it
// reported. A file that cannot be opened is logged once; the hits are then dropped.
class AnalyticsLogSink final : public IAnalyticsSink {
public:
    explicit AnalyticsLogSink(const std::filesystem::path& file);

    void send(const AnalyticsHit& hit) override;

private:
    std::ofstream out_;
};

}  // namespace smudge
