#pragma once

#include "signals/Signal.h"

#include <optional>
#include <string>

namespace smudge {

// Sends one picture and its name to the share server; the answer is the address of the page
// that shows it. After each outcome the listeners of the other outcome are gone, so a caller
// subscribes anew, once to each signal, for every upload.
class IPictureUploadService {
public:
    // The kinds of error that `failed` names.
    static constexpr const char* NetworkError = "NetworkError";  // no connection, or no answer in time
    static constexpr const char* IOError = "IOError";  // an answer, but not whole or not our page address
    static constexpr const char* VerificationError = "VerificationError";  // a secure connection unverified
    // The share server is this computer and nothing answers there: sharing was never set up.
    static constexpr const char* NotSetUpError = "NotSetUpError";

    virtual ~IPictureUploadService() = default;

    // Starts the upload and returns at once.
    virtual void uploadPicture(const std::string& text, const std::string& imageData) = 0;
    // Drops the upload under way, if any: neither signal fires for it, and its listeners are gone.
    virtual void cancel() = 0;

    virtual signals::Signal<std::string>& uploadCompleted() = 0;  // the page address
    virtual signals::Signal<std::string>& failed() = 0;           // the kind of error
    // The token that takes the last completed upload's picture down again, when the server gave
    // one (an older server gives none).
    virtual std::optional<std::string> deleteToken() const = 0;
};

}  // namespace smudge
