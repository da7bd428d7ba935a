#include "DeleteToken.h"

#include <cstdint>

#include <gnutls/crypto.h>
#include <sys/random.h>

namespace share {
namespace {

constexpr std::size_t TokenBytes = DeleteToken::Characters / 2;

std::string hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 0xF];
    }
    return text;
}

}  // namespace

std::optional<std::string> DeleteToken::fresh() {
    unsigned char bytes[TokenBytes];
    std::size_t got = 0;
    while (got < TokenBytes) {
        const ssize_t n = getrandom(bytes + got, TokenBytes - got, 0);
        if (n < 0) return std::nullopt;
        got += std::size_t(n);
    }
    return hex(bytes, TokenBytes);
}

std::string DeleteToken::hash(const std::string& token) {
    unsigned char digest[32];
    if (gnutls_hash_fast(GNUTLS_DIG_SHA256, token.data(), token.size(), digest) != 0) return {};
    return hex(digest, sizeof digest);
}

bool DeleteToken::matches(const std::string& token, const std::string& keptHash) {
    // Both sides are hashes of one length, so the comparison below runs over every byte whatever
    // the token: a near miss takes as long as a far one.
    const std::string given = hash(token);
    if (keptHash.empty() || given.size() != keptHash.size()) return false;
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i) difference |= std::uint8_t(given[i] ^ keptHash[i]);
    return difference == 0;
}

}  // namespace share
