/*
 * Writes each hit as JSON with its context and hands it to an uplink that is backed by a hit queue
 * in the given database file.
 */
#include "smudge/services/CollectorAnalyticsSink.h"

#include "smudge/services/AnalyticsHitQueue.h"

namespace smudge {

CollectorAnalyticsSink::CollectorAnalyticsSink(std::string collectorUrl,
                                               const std::filesystem::path& databaseFile)
    : uplink_(std::move(collectorUrl), std::make_shared<AnalyticsHitQueue>(databaseFile)) {}

void CollectorAnalyticsSink::send(const AnalyticsHit& hit) { uplink_.send(hit.toJson(true)); }

}  // namespace smudge
