/*
 * Posts a picture and turns whatever comes back into one of two signals: the page address, or the
 * kind of failure. An attempt ends through onAnswer or through onDeadline, whichever comes first,
 * and each puts an end to the other. cancel ends it without a signal. Listeners are dropped when
 * an attempt ends, so a caller subscribes to both signals again before each uploadPicture.
 */
#include "smudge/services/PictureUploadService.h"

#include "kestrel/utils/Log.h"

namespace smudge {

PictureUploadService::PictureUploadService(std::string uploadAddress, std::chrono::milliseconds stallLimit,
                                           std::chrono::milliseconds deadline)
    : uploadAddress_(std::move(uploadAddress)),
      origin_(WebAddress::parse(uploadAddress_)),
      loader_(stallLimit, MaxAnswer),
      deadline_(deadline) {}

namespace {

constexpr const char* DeleteTokenHeader = "X-Delete-Token";
constexpr std::size_t DeleteTokenCharacters = 64;

// Only lower-case digits pass: 64 characters with a single "A" among them are treated as no token.
bool isDeleteToken(const std::string& text) {
    return text.size() == DeleteTokenCharacters &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

void PictureUploadService::uploadPicture(const std::string& text, const std::string& imageData) {
    // Cleared first, so that a token from an earlier upload cannot be taken for one of this
    // attempt if it fails or its answer carries none.
    deleteToken_.reset();
    deadlineTimer_ = std::make_unique<motion::Timer>(double(deadline_.count()));
    deadlineTimer_->tick.subscribe([this] { onDeadline(); });
    deadlineTimer_->start();
    loader_.postForm(uploadAddress_, {{"text", text}, {"imageData", imageData}},
                     {{"Cache-Control", "no-cache"}},
                     [this](const host::HttpClient::Response& response) { onAnswer(response); });
}

void PictureUploadService::cancel() {
    deadlineTimer_.reset();
    loader_.cancelAll();
    // Dropping the listeners as well as the request means that a cancelled attempt reports neither
    // success nor failure.
    uploadCompleted_.unsubscribeAll();
    failed_.unsubscribeAll();
}

std::optional<std::string> PictureUploadService::pageAddress(const std::string& answer,
                                                             const WebAddress& origin) {
    constexpr const char* Space = " \t\r\n";
    const auto first = answer.find_first_not_of(Space);
    if (first == std::string::npos) return std::nullopt;
    // Since a first non-space character exists, a last one does too. For " ab\n" they stand at 1
    // and 2, which gives a length of 2 + 1 - 1 = 2, "ab".
    const std::string text = answer.substr(first, answer.find_last_not_of(Space) + 1 - first);
    const auto address = WebAddress::parse(text);
    // A path of one character is the bare "/", the server's front page and not a picture's page,
    // so it is refused.
    if (!address || !address->sameOrigin(origin) || address->path().size() <= 1) return std::nullopt;
    return text;
}

void PictureUploadService::onAnswer(const host::HttpClient::Response& response) {
    deadlineTimer_.reset();
    using Failure = host::HttpClient::Failure;
    if (response.failure != Failure::None) kestrel::Log::line("Upload failed: " + response.error);
    switch (response.failure) {
        case Failure::Unreachable:
            // Nothing listens on this computer: the share server was never set up here.
            return fail(origin_ && origin_->isLoopback() ? NotSetUpError : NetworkError);
        case Failure::Network:
            return fail(NetworkError);
        case Failure::Verification:
            return fail(VerificationError);
        case Failure::InputOutput:
            return fail(IOError);
        case Failure::None:
            break;
    }
    if (!response.lengthStated) {
        // Qt cannot tell such a body whole from one a close cut short, and our server states it.
        kestrel::Log::line("Upload failed: answer of no stated length");
        return fail(IOError);
    }
    const auto page = origin_ ? pageAddress(response.body, *origin_) : std::nullopt;
    if (response.status < 200 || response.status > 299 || !page) {
        kestrel::Log::line("Upload answered " + std::to_string(response.status) +
                           " without our page address");
        return fail(IOError);
    }
    // Stored before the signal goes out, because a listener reads deleteToken() while it handles
    // uploadCompleted.
    if (const auto token = response.header(DeleteTokenHeader); token && isDeleteToken(*token))
        deleteToken_ = token;
    uploadCompleted_.dispatch(*page);
    failed_.unsubscribeAll();
}

void PictureUploadService::onDeadline() {
    deadlineTimer_.reset();  // a timer may go in its own tick
    loader_.cancelAll();
    kestrel::Log::line("Upload failed: no whole answer within the deadline");
    fail(NetworkError);
}

// The listeners of the other signal are dropped after the dispatch. A listener must therefore not
// start the next attempt from inside the signal, or the subscriptions it has just made would be
// lost here.
void PictureUploadService::fail(const char* kind) {
    failed_.dispatch(kind);
    uploadCompleted_.unsubscribeAll();
}

}  // namespace smudge
