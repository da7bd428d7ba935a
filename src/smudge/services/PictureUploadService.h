#pragma once

#include "host/HttpClient.h"
#include "motion/Timer.h"
#include "smudge/services/IPictureUploadService.h"
#include "smudge/services/WebAddress.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace smudge {

// The upload as one form POST of the fields text and imageData, with "Cache-Control: no-cache".
// The answer's address is opened in a browser, so only our own page counts as done: a whole
// answer of status 2xx that states its length, at most MaxAnswer bytes, whose body is one http or
// https address on the scheme, host and port the picture was posted to, with a path (white space
// around it, as a line break a server ends its answer with, is left off). Everything else is an
// IOError.
// An attempt that has not ended within its deadline, on the app's clock, is a NetworkError.
// The answer's delete token (header X-Delete-Token, 64 hexadecimal digits) is kept; any other
// text there is taken for none.
class PictureUploadService final : public IPictureUploadService {
public:
    // An upload that moves no byte for this long ends as a network error.
    static constexpr std::chrono::milliseconds DefaultStallLimit{60000};
    // However it trickles, an attempt ends by then.
    static constexpr std::chrono::milliseconds DefaultDeadline{120000};
    // A page address is a line; more is never read.
    static constexpr std::size_t MaxAnswer = 8 * 1024;

    explicit PictureUploadService(std::string uploadAddress,
                                  std::chrono::milliseconds stallLimit = DefaultStallLimit,
                                  std::chrono::milliseconds deadline = DefaultDeadline);

    void uploadPicture(const std::string& text, const std::string& imageData) override;
    void cancel() override;
    signals::Signal<std::string>& uploadCompleted() override { return uploadCompleted_; }
    signals::Signal<std::string>& failed() override { return failed_; }
    std::optional<std::string> deleteToken() const override { return deleteToken_; }

    // The one address of this origin, with a path, that the answer holds between white space, and
    // nothing else: no spaces, line breaks, markup or user info within it.
    static std::optional<std::string> pageAddress(const std::string& answer, const WebAddress& origin);

private:
    void onAnswer(const host::HttpClient::Response& response);
    void onDeadline();
    void fail(const char* kind);

    std::string uploadAddress_;
    std::optional<WebAddress> origin_;  // of the upload address; none takes no answer
    host::HttpClient loader_;           // one for the service's whole life
    std::chrono::milliseconds deadline_;
    std::unique_ptr<motion::Timer> deadlineTimer_;  // while an attempt runs
    std::optional<std::string> deleteToken_;        // of the last upload completed
    signals::Signal<std::string> uploadCompleted_;
    signals::Signal<std::string> failed_;
};

}  // namespace smudge
