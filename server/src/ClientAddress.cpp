/*
 * Finds the address a request counts under, with IPv4 and IPv6 brought to one 16-byte form by
 * parse so that a single comparison serves both. The constructor turns the proxy list into
 * networks, which trusted tests bit by bit. of walks the forwarded hops with it, and limitKey
 * makes the text to count by. After construction nothing changes the networks.
 */
#include "ClientAddress.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include <arpa/inet.h>

namespace share {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<ClientAddress::Bytes> ClientAddress::parse(const std::string& text) {
    Bytes bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        bytes[10] = bytes[11] = 0xFF;
        // s_addr is in network byte order, so its bytes copy across in written order on any
        // machine.
        const auto* b = reinterpret_cast<const std::uint8_t*>(&v4.s_addr);
        for (int i = 0; i < 4; ++i) bytes[12 + i] = b[i];
        return bytes;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        for (int i = 0; i < 16; ++i) bytes[i] = v6.s6_addr[i];
        return bytes;
    }
    return std::nullopt;
}

ClientAddress::ClientAddress(const std::vector<std::string>& trustedProxies) {
    for (const auto& text : trustedProxies) {
        const auto slash = text.find('/');
        const auto address = parse(text.substr(0, slash));
        const bool v4 = text.find(':') == std::string::npos;
        int bits = 128;
        if (address && slash != std::string::npos) {
            const std::string count = text.substr(slash + 1);
            bits = count.empty() || count.size() > 3 ||
                           count.find_first_not_of("0123456789") != std::string::npos
                       ? -1
                       : std::stoi(count) + (v4 ? 96 : 0);
        }
        if (!address || bits < (v4 ? 96 : 0) || bits > 128)
            throw std::invalid_argument("--trusted-proxy takes an address or a network, not " + text);
        proxies_.push_back({*address, bits});
    }
}

bool ClientAddress::trusted(const std::string& address) const {
    const auto bytes = parse(address);
    if (!bytes) return false;
    for (const auto& network : proxies_) {
        bool inside = true;
        // Only the prefix is compared, so host bits in a configured network do not matter. With
        // 104 bits, the first 13 bytes must agree; with 0, any address is inside.
        for (int bit = 0; bit < network.bits && inside; ++bit) {
            const int mask = 0x80 >> (bit % 8);
            inside = ((*bytes)[bit / 8] & mask) == (network.address[bit / 8] & mask);
        }
        if (inside) return true;
    }
    return false;
}

std::string ClientAddress::of(const std::string& peer, const std::string& forwardedFor) const {
    if (!trusted(peer)) return peer;
    std::string rest = forwardedFor;
    // The proxies append the address they saw, so the nearest hop is last.
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string hop = trimmed(comma == std::string::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string::npos ? std::string() : rest.substr(0, comma);
        // Empty entries and our own proxies are stepped over, moving left to the next hop.
        if (hop.empty() || trusted(hop)) continue;
        // The first other hop decides. If it is no address, the walk ends with the peer, since
        // entries further left are only what that hop claimed.
        return parse(hop) ? hop : peer;
    }
    return peer;
}

std::string ClientAddress::limitKey(const std::string& address) {
    const auto bytes = parse(address);
    if (!bytes) return {};
    char text[48];
    constexpr std::uint8_t Mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(std::begin(Mapped), std::end(Mapped), bytes->begin())) {
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", (*bytes)[12], (*bytes)[13], (*bytes)[14],
                      (*bytes)[15]);
        return text;
    }
    std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", (*bytes)[0], (*bytes)[1],
                  (*bytes)[2], (*bytes)[3], (*bytes)[4], (*bytes)[5], (*bytes)[6], (*bytes)[7]);
    return text;
}

}  // namespace share
