/*
 * Makes picture ids from the kernel's random bytes and tells whether a text has their form, 32
 * lowercase hex digits for 16 bytes.
 */
#include "IPictureStore.h"

#include <sys/random.h>

namespace share {
namespace {

constexpr std::size_t IdBytes = 16;

}  // namespace

bool isPictureId(const std::string& text) {
    if (text.size() != IdBytes * 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Six of the 32 digits, too few to pass isPictureId(); a shorter text comes back whole.
std::string idPrefix(const std::string& id) { return id.substr(0, 6); }

std::optional<std::string> freshPictureId() {
    unsigned char bytes[IdBytes];
    std::size_t got = 0;
    while (got < IdBytes) {
        const ssize_t n = getrandom(bytes + got, IdBytes - got, 0);
        if (n < 0) return std::nullopt;
        got += std::size_t(n);
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += Hex[b >> 4];
        id += Hex[b & 0xF];
    }
    return id;
}

}  // namespace share
