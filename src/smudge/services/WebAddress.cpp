/*
 * Takes an http or https address apart from left to right and gives up at the first part that
 * breaks a rule. The characters of the whole text are checked first, so the later steps mostly
 * look for delimiters. Scheme and host are stored in lower case and the port is filled in, which
 * lets sameOrigin compare plain values. Escapes are checked but not decoded.
 */
#include "smudge/services/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace smudge {
namespace {

// The cast is needed: a plain char may be negative for a non-ASCII byte, and the <cctype>
// functions are undefined for that.
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The characters RFC 3986 allows anywhere in an address, with "%" only as an escape.
bool onlyAddressCharacters(std::string_view text) {
    constexpr std::string_view Marks = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // In "a%4" the "%" is at 1 and the size is 3, so i + 2 reaches the end and the text is
            // refused.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
        } else if (!isAlnum(c) && Marks.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool validHostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return isAlnum(c) || c == '.' || c == '-'; });
}

// Checks the shape, not the number of groups; "[::]" just meets the minimum of four characters.
bool validIpv6Literal(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    const std::string_view inside = host.substr(1, host.size() - 2);
    return inside.find(':') != std::string_view::npos &&
           std::all_of(inside.begin(), inside.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; });
}

// "1" to "65535"; nothing for an empty or out-of-range port.
std::optional<int> portNumber(std::string_view digits) {
    // Five digits keep the value at 99999 or below, so the int cannot overflow; "65536" passes the
    // loop and fails the range check.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return std::nullopt;
    return value;
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text) {
    if (!onlyAddressCharacters(text)) return std::nullopt;
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;

    WebAddress address;
    address.scheme_ = lower(text.substr(0, schemeEnd));
    if (address.scheme_ == "http")
        address.port_ = 80;
    else if (address.scheme_ == "https")
        address.port_ = 443;
    else
        return std::nullopt;

    const std::string_view rest = text.substr(schemeEnd + 3);
    // A failed search gives npos, the largest size_t, which min turns into the end of the text.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    // The port's colon is the last one, after an IPv6 literal's closing bracket.
    const std::size_t bracket = authority.rfind(']');
    // In "[::1]:8080" the bracket is at 4 and the colon at 5, so a port follows; in "[::1]" the
    // last colon is at 2, inside the literal.
    const std::size_t colon = authority.rfind(':');
    const bool hasPort =
        colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket);
    const std::string_view host = hasPort ? authority.substr(0, colon) : authority;
    if (!validHostName(host) && !validIpv6Literal(host)) return std::nullopt;
    address.host_ = lower(host);
    if (hasPort) {
        // A colon with nothing after it is refused; it does not fall back to the scheme's port.
        const auto port = portNumber(authority.substr(colon + 1));
        if (!port) return std::nullopt;
        address.port_ = *port;
    }

    // For "/a?x=1" pathEnd is 2 and the path "/a"; a lone "?" at the end still counts as a query.
    const std::string_view tail = rest.substr(authorityEnd);
    const std::size_t pathEnd = std::min(tail.find_first_of("?#"), tail.size());
    address.path_ = std::string(tail.substr(0, pathEnd));
    address.hasQueryOrFragment_ = pathEnd < tail.size();
    return address;
}

bool WebAddress::isLoopback() const {
    if (host_ == "localhost" || host_ == "[::1]") return true;
    if (host_.rfind("127.", 0) != 0) return false;
    // Without this check a name such as "127.example.com" would pass as loopback.
    return std::all_of(host_.begin(), host_.end(),
                       [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace smudge
