#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace share {

// Who sent a request. Behind trusted proxies the sender is the nearest address in X-Forwarded-For that
// is not one of them; anyone else's X-Forwarded-For is ignored, as anyone can write one.
class ClientAddress {
public:
    // Each proxy is an address or a network ("10.0.0.0/8", "fd00::/8"); throws std::invalid_argument.
    explicit ClientAddress(const std::vector<std::string>& trustedProxies = {});

    // peer: the connection's address; forwardedFor: every X-Forwarded-For value, joined by commas.
    std::string of(const std::string& peer, const std::string& forwardedFor) const;

    // What the upload limit counts by: an IPv4 address (also when written IPv4-mapped, ::ffff:a.b.c.d),
    // or the /64 network of an IPv6 address, which one subscriber usually holds whole. Empty for text
    // that is no address.
    static std::string limitKey(const std::string& address);

    // Whether the address is one of the trusted proxies.
    bool trusted(const std::string& address) const;

private:
    using Bytes = std::array<std::uint8_t, 16>;  // IPv4 as IPv4-mapped IPv6
    struct Network {
        Bytes address;
        int bits;
    };
    static std::optional<Bytes> parse(const std::string& text);

    std::vector<Network> proxies_;
};

}  // namespace share
