#include "host/analytics/CollectorUplink.h"

#include "display/LogLine.h"
#include "motion/Juggler.h"

#include <algorithm>

namespace host {
namespace {

bool delivered(int status) { return status >= 200 && status < 300; }

// A client error other than a timeout or a request to slow down says that this hit will never be
// taken.
bool refused(int status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

}  // namespace

CollectorUplink::CollectorUplink(std::string collectorUrl, std::shared_ptr<IHitStore> store)
    : url_(std::move(collectorUrl)), store_(std::move(store)) {
    pump();
}

CollectorUplink::~CollectorUplink() {
    if (retry_) retry_->kill();
}

void CollectorUplink::send(const std::string& json) {
    store_->push(json);
    pump();
}

void CollectorUplink::pump() {
    if (posting_ || (retry_ && retry_->active())) return;
    auto next = store_->front();
    if (!next) return;
    posting_ = true;
    transport_.postJson(url_, next->body, [this, id = next->id](const HttpTransport::Response& response) {
        onAnswer(id, response);
    });
}

void CollectorUplink::onAnswer(std::int64_t id, const HttpTransport::Response& response) {
    posting_ = false;
    if (!delivered(response.status) && !refused(response.status)) {
        retryLater(url_ + " unreachable (" +
                   (response.status ? "status " + std::to_string(response.status) : response.error) + ")");
        return;
    }
    if (refused(response.status))
        display::LogLine::of("CollectorUplink: hit refused with status ", response.status, ", dropped");
    // A hit that stayed at the front would go out again at once, and again: wait instead.
    if (!store_->remove(id)) {
        retryLater("a sent hit cannot be taken out of the store");
        return;
    }
    backoff_ = FirstRetrySeconds;
    pump();
}

void CollectorUplink::retryLater(const std::string& reason) {
    display::LogLine::of("CollectorUplink: ", reason, ", next try in ", backoff_, " s");
    retry_ = motion::Juggler::main().delayedCall(backoff_, [this] {
        retry_.reset();
        pump();
    });
    backoff_ = std::min(backoff_ * 2, MaxRetrySeconds);
}

}  // namespace host
