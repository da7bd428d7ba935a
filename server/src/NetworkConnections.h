#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace share {

// The connections each client network holds at once, so one sender cannot take them all: a network
// is a ClientAddress::limitKey, an IPv4 address or an IPv6 /64, which one subscriber usually holds
// whole and could otherwise fill with addresses of its own. Memory holds only networks with a
// connection open. An empty key (a client that is no IP address) is never limited.
class NetworkConnections {
public:
    explicit NetworkConnections(int perNetwork) : perNetwork_(perNetwork) {}

    // Whether the network may open one more connection now.
    bool admits(const std::string& network) const;
    void opened(const std::string& network);
    void closed(const std::string& network);

private:
    int perNetwork_;
    mutable std::mutex mutex_;  // guards open_
    std::unordered_map<std::string, int> open_;
};

}  // namespace share
