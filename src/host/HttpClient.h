#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Plain HTTP requests to the app's own servers that never block the UI thread: a form POST and a
// GET whose answer is text. Each answer arrives on the UI thread through UiThread; while a request
// is in flight the UI thread counts background work, so a script can settle until it has landed.
//
// Only a whole answer counts: one cut off by a reset, or by a close before its stated length, or
// a body over the size limit is a failure, never a shorter answer. Where a body of no stated
// length (chunked, or running to the close) ends, Qt does not always check: when the close comes
// with its last bytes, Qt ends it as if whole, even a chunked one whose last chunk never came.
// Such an answer says so in `lengthStated`, and a caller that acts on the whole body refuses it.
// Redirects are not followed (a 3xx is the answer), so a request and its body never reach any
// host but the one addressed.
class HttpClient final {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::size_t DefaultMaxBody = 4 * 1024 * 1024;

    // Why no answer came.
    enum class Failure {
        None,          // a whole answer came, whatever its status
        Network,       // no connection, dropped, or no progress within the stall limit
        Unreachable,   // nothing answers at the address: refused, or no such host
        Verification,  // the secure connection could not be verified
        InputOutput,   // an answer began but could not be read whole: cut off, or over the size limit
    };

    struct Response {
        int status = 0;  // the HTTP status; 0 unless a whole answer came
        std::string body;
        bool lengthStated = false;  // the answer stated its length and the body held all of it
        Failure failure = Failure::None;
        std::string error;  // the reason in words, when no whole answer came
        Fields headers;     // of a whole answer, as they came

        // The value of a header of the answer (names compared without case), or none.
        std::optional<std::string> header(const std::string& name) const;
    };

    // A request that moves no byte either way for `stallLimit` ends as a network failure; an
    // answer whose body grows past `maxBody` bytes is dropped unread as an input/output failure.
    explicit HttpClient(std::chrono::milliseconds stallLimit, std::size_t maxBody = DefaultMaxBody);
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
    // A header given replaces the one Qt would send of its own (Accept-Language: the system's).
    void get(const std::string& url, const Fields& headers, std::function<void(Response)> done);
    // A DELETE of the address, with the given headers.
    void deleteResource(const std::string& url, const Fields& headers, std::function<void(Response)> done);

    // Drops every request in flight: its callback never runs, not even one already on its way.
    void cancelAll();

    static std::string formEncode(const Fields& fields);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
