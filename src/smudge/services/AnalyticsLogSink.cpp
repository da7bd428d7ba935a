#include "smudge/services/AnalyticsLogSink.h"

#include "kestrel/utils/Log.h"

namespace smudge {

AnalyticsLogSink::AnalyticsLogSink(const std::filesystem::path& file) : out_(file, std::ios::app) {
    if (!out_) kestrel::Log::line("Analytics log not writable: " + file.string());
}

void AnalyticsLogSink::send(const AnalyticsHit& hit) {
    if (!out_) return;
    // Flushed at once: the app may be ended at any moment.
    out_ << hit.toJson(false) << std::endl;
}

}  // namespace smudge
