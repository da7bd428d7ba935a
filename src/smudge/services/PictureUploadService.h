#pragma once

#include "host/HttpClient.h"
#include "smudge/services/IPictureUploadService.h"

#include <chrono>
#include <string>

namespace smudge {

// The upload as one form POST of the fields text and imageData, with "Cache-Control: no-cache".
// Only an answer of status 2xx whose body is one http or https address counts as done: the
// address is opened in a browser, so an error page must never pass for it.
class PictureUploadService final : public IPictureUploadService {
public:
    // An upload that moves no byte for this long ends as a network error.
    static constexpr std::chrono::milliseconds DefaultStallLimit{60000};

    explicit PictureUploadService(std::string uploadAddress,
                                  std::chrono::milliseconds stallLimit = DefaultStallLimit);

    void uploadPicture(const std::string& text, const std::string& imageData) override;
    signals::Signal<std::string>& uploadCompleted() override { return uploadCompleted_; }
    signals::Signal<std::string>& failed() override { return failed_; }

    // One http or https address and nothing else: no spaces, line breaks or control characters.
    static bool isPageAddress(const std::string& text);

private:
    void onAnswer(const host::HttpClient::Response& response);
    void fail(const char* kind);

    std::string uploadAddress_;
    host::HttpClient loader_;  // one for the service's whole life
    signals::Signal<std::string> uploadCompleted_;
    signals::Signal<std::string> failed_;
};

}  // namespace smudge
