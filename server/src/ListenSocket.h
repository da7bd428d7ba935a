#pragma once

#include <string>

namespace share {

// Where the server listens: HOST:PORT with the host as a name, an IPv4 address or a bracketed
// IPv6 address ("[::1]:0"); a bare IPv6 address whose last colon starts the port (":::8080") is
// taken too. Port 0: any free one.
struct ListenAddress {
    std::string host = "127.0.0.1";
    int port = 8080;

    // Throws std::invalid_argument naming the text.
    static ListenAddress parse(const std::string& text);
};

// The listening socket: bound here, or handed over by systemd (socket activation).
class ListenSocket {
public:
    // Binds and listens; throws std::runtime_error naming the address when it cannot.
    static int open(const ListenAddress& address);
    // The socket systemd passed to this process (LISTEN_PID and LISTEN_FDS), or -1.
    static int fromSystemd();
    // The address a client on this machine reaches the socket at: "http://[::1]:8080". A socket bound
    // to every address is reached through loopback.
    static std::string url(int fd, bool tls);
};

}  // namespace share
