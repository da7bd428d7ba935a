#include "smudge/services/PictureUploadService.h"

#include "kestrel/utils/Log.h"

namespace smudge {

PictureUploadService::PictureUploadService(std::string uploadAddress, std::chrono::milliseconds stallLimit)
    : uploadAddress_(std::move(uploadAddress)), loader_(stallLimit) {}

void PictureUploadService::uploadPicture(const std::string& text, const std::string& imageData) {
    loader_.postForm(uploadAddress_, {{"text", text}, {"imageData", imageData}},
                     {{"Cache-Control", "no-cache"}},
                     [this](const host::HttpClient::Response& response) { onAnswer(response); });
}

bool PictureUploadService::isPageAddress(const std::string& text) {
    std::size_t rest = 0;
    if (text.rfind("https://", 0) == 0)
        rest = 8;
    else if (text.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (text.size() <= rest || text[rest] == '/') return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

void PictureUploadService::onAnswer(const host::HttpClient::Response& response) {
    using Failure = host::HttpClient::Failure;
    switch (response.failure) {
        case Failure::Network:
            return fail(NetworkError);
        case Failure::Verification:
            return fail(VerificationError);
        case Failure::InputOutput:
            return fail(IOError);
        case Failure::None:
            break;
    }
    if (response.status < 200 || response.status > 299 || !isPageAddress(response.body)) {
        kestrel::Log::line("Upload answered " + std::to_string(response.status) + " without a page address");
        return fail(IOError);
    }
    uploadCompleted_.dispatch(response.body);
    failed_.unsubscribeAll();
}

void PictureUploadService::fail(const char* kind) {
    failed_.dispatch(kind);
    uploadCompleted_.unsubscribeAll();
}

}  // namespace smudge
