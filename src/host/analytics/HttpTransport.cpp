#include "host/analytics/HttpTransport.h"

#include "host/HttpClient.h"

#include <chrono>

namespace host {
namespace {

// A collector that accepts the connection and never answers must not hold the queue for ever.
constexpr std::chrono::milliseconds TransferTimeout{15000};

}  // namespace

struct HttpTransport::Impl {
    HttpClient client{TransferTimeout};
};

HttpTransport::HttpTransport() : impl_(std::make_unique<Impl>()) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::postJson(const std::string& url, const std::string& body,
                             std::function<void(Response)> done) {
    impl_->client.post(url, "application/json", body, {},
                       [done = std::move(done)](const HttpClient::Response& r) {
                           Response response;
                           response.status = r.status;
                           response.error = r.error;
                           done(response);
                       });
}

}  // namespace host
