#pragma once

#include "host/HttpClient.h"

#include <functional>
#include <string>

namespace host {

// Posts JSON documents over HTTP without blocking the UI thread. Each answer arrives on the UI
// thread through UiThread, in the order the answers come; while a request is in flight the UI
// thread counts background work, so a script can settle until it has landed.
class HttpTransport final {
public:
    using Response = HttpClient::Response;

    // Requests still in flight when the transport goes are dropped: their callbacks never run.
    HttpTransport();

    void postJson(const std::string& url, const std::string& body, std::function<void(Response)> done);

private:
    HttpClient client_;
};

}  // namespace host
