#pragma once

#include "host/analytics/HttpTransport.h"
#include "host/analytics/IHitStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace motion {
class DelayedCall;
}

namespace host {

// Delivers analytics hits to a collector: each hit is stored first, then posted as JSON,
// one at a time and in order. An unreachable collector (no answer, a server error, "slow down")
// is tried again after a back-off on the app's clock that doubles up to MaxRetrySeconds; a hit
// that the collector refuses outright is dropped, since sending it again cannot help. Hits that
// the store holds from an earlier run go out first.
class CollectorUplink final {
public:
    static constexpr double FirstRetrySeconds = 2;
    static constexpr double MaxRetrySeconds = 300;

    CollectorUplink(std::string collectorUrl, std::shared_ptr<IHitStore> store);
    ~CollectorUplink();
    CollectorUplink(const CollectorUplink&) = delete;
    CollectorUplink& operator=(const CollectorUplink&) = delete;

    void send(const std::string& json);

private:
    void pump();
    void onAnswer(std::int64_t id, const HttpTransport::Response& response);
    void retryLater(const std::string& reason);

    std::string url_;
    std::shared_ptr<IHitStore> store_;
    HttpTransport transport_;  // drops its answers when destroyed, so they never reach a dead uplink
    bool posting_ = false;
    std::shared_ptr<motion::DelayedCall> retry_;
    double backoff_ = FirstRetrySeconds;
};

}  // namespace host
