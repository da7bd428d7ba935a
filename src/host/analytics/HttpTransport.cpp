#include "host/analytics/HttpTransport.h"

#include <chrono>

namespace host {
namespace {

// A collector that accepts the connection and never answers must not hold the queue for ever.
constexpr std::chrono::milliseconds TransferTimeout{15000};

}  // namespace

HttpTransport::HttpTransport() : client_(TransferTimeout) {}

void HttpTransport::postJson(const std::string& url, const std::string& body,
                             std::function<void(Response)> done) {
    client_.post(url, "application/json", body, {}, std::move(done));
}

}  // namespace host
