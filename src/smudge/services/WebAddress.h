#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace smudge {

// One absolute http or https address, read strictly: every character one that an address may
// hold (RFC 3986, "%" only before two hex digits), a host of letters, digits, dots and hyphens or
// an IPv6 literal in brackets, an optional port, and no user info, since "http://ours@elsewhere/"
// leads a browser to elsewhere. Scheme and host compare without case, and a port left out is the
// scheme's own, so "HTTP://Host:80" and "http://host" are the same origin.
class WebAddress final {
public:
    // Nothing when `text` is not such an address as a whole.
    static std::optional<WebAddress> parse(std::string_view text);

    const std::string& scheme() const { return scheme_; }  // "http" or "https"
    const std::string& host() const { return host_; }      // in lower case, brackets kept
    int port() const { return port_; }
    const std::string& path() const { return path_; }  // from the first "/" up to "?" or "#"; may be empty
    bool hasQueryOrFragment() const { return hasQueryOrFragment_; }

    bool sameOrigin(const WebAddress& other) const {
        return scheme_ == other.scheme_ && host_ == other.host_ && port_ == other.port_;
    }
    // This computer itself: "localhost", 127.x.x.x or [::1].
    bool isLoopback() const;

private:
    WebAddress() = default;

    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string path_;
    bool hasQueryOrFragment_ = false;
};

}  // namespace smudge
