#pragma once

#include <optional>
#include <string>

namespace share {

// The token that lets whoever shared a picture take it down: 256 random bits as 64 hex digits, given
// once in the upload's answer. The server keeps only its SHA-256, so its index gives no token away.
class DeleteToken {
public:
    static constexpr std::size_t Characters = 64;

    // Nothing when the system has no randomness to give.
    static std::optional<std::string> fresh();
    // The SHA-256 of the token, as hex.
    static std::string hash(const std::string& token);
    // Whether the token is the one whose hash was kept, in a time that does not depend on where
    // they differ. An empty hash matches no token.
    static bool matches(const std::string& token, const std::string& keptHash);
};

}  // namespace share
