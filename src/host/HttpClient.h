#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Plain HTTP requests that never block the UI thread: a form POST and a GET whose answer is
// text. Each answer arrives on the UI thread through UiThread; while a request is in flight the UI
// thread counts background work, so a script can settle until it has landed.
class HttpClient final {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Why no answer came.
    enum class Failure {
        None,          // an answer came, whatever its status
        Network,       // no connection, refused, dropped, or no progress within the stall limit
        Verification,  // the secure connection could not be verified
        InputOutput,   // the answer could not be read
    };

    struct Response {
        int status = 0;  // the HTTP status; 0 when no answer came
        std::string body;
        Failure failure = Failure::None;
        std::string error;  // the reason in words, when no answer came
    };

    // A request that moves no byte either way for `stallLimit` ends as a network failure.
    explicit HttpClient(std::chrono::milliseconds stallLimit);
    // Requests still in flight are dropped: their callbacks never run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // application/x-www-form-urlencoded, every byte outside the unreserved characters escaped (a
    // "+" of Base64 would otherwise arrive as a space).
    void postForm(const std::string& url, const Fields& fields, const Fields& headers,
                  std::function<void(Response)> done);
    // Any other body, of the given type.
    void post(const std::string& url, const std::string& contentType, const std::string& body,
              const Fields& headers, std::function<void(Response)> done);
    void get(const std::string& url, std::function<void(Response)> done);

    static std::string formEncode(const Fields& fields);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
