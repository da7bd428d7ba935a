#pragma once

#include <functional>
#include <memory>
#include <string>

namespace host {

// Posts JSON documents over HTTP without blocking the UI thread. Each answer arrives on the UI
// thread through UiThread, in the order the answers come; while a request is in flight the UI
// thread counts background work, so a script can settle until it has landed.
class HttpTransport final {
public:
    struct Response {
        int status = 0;     // the HTTP status, 0 when no answer came
        std::string error;  // why no answer came; empty when one did
    };

    HttpTransport();
    // Requests still in flight are dropped: their callbacks never run.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void postJson(const std::string& url, const std::string& body, std::function<void(Response)> done);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
