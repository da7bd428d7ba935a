/*
 * Turns a HOST:PORT text into a listening TCP socket, or takes over the one systemd passed, and
 * writes the URL that reaches it. Parsing only splits the text and checks the port; the host is
 * first resolved when the socket is opened. Bad text and a failed bind end in exceptions, while a
 * missing systemd socket is the plain value -1. The URL is built from what the kernel reports for
 * the descriptor, so a socket opened with port 0 shows the port it really got.
 */
#include "ListenSocket.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace share {
namespace {

int portNumber(const std::string& text, const std::string& whole) {
    // At most five digits and nothing else get past this line, so atoi meets no sign or space and
    // cannot overflow; "99999" passes here and is refused by the range check below.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("--listen takes HOST:PORT, not " + whole);
    const int port = std::atoi(text.c_str());
    if (port > 65535) throw std::invalid_argument("--listen takes a port up to 65535, not " + whole);
    return port;
}

}  // namespace

ListenAddress ListenAddress::parse(const std::string& text) {
    ListenAddress address;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // The last test refuses "[]", whose host would be empty.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':' || close == 1)
            throw std::invalid_argument("--listen takes [IPV6]:PORT, not " + text);
        // In "[::1]:0" the closing bracket is at 4, so the host is the 3 characters from 1 and the
        // port starts at 6.
        address.host = text.substr(1, close - 1);
        address.port = portNumber(text.substr(close + 2), text);
        return address;
    }
    // The last colon splits the text: ":::8080" gives the host "::" and the port "8080".
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::invalid_argument("--listen takes HOST:PORT, not " + text);
    address.host = text.substr(0, colon);
    address.port = portNumber(text.substr(colon + 1), text);
    return address;
}

int ListenSocket::open(const ListenAddress& address) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    const std::string where = address.host + " port " + port;
    if (const int error = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); error != 0)
        throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(error));
    std::string why = "no address";
    int fd = -1;
    // Tries the resolved addresses in order and keeps the first that both binds and listens.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1, off = 0;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // "::" takes IPv4 clients too, as "0.0.0.0" would.
        if (a->ai_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 1024) != 0) {
            // The reason is read before close, which may change errno.
            why = std::strerror(errno);
            ::close(fd);
            // Back to -1, so that the loop goes on to the next address and a failure on the last
            // one is noticed below.
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) throw std::runtime_error("cannot listen on " + where + ": " + why);
    return fd;
}

int ListenSocket::fromSystemd() {
    const char* pid = std::getenv("LISTEN_PID");
    const char* fds = std::getenv("LISTEN_FDS");
    // A child inherits the environment, so the variables count only when LISTEN_PID names this
    // very process.
    if (!pid || !fds || std::atol(pid) != long(::getpid()) || std::atoi(fds) < 1) return -1;
    constexpr int First = 3;  // systemd's SD_LISTEN_FDS_START
    ::fcntl(First, F_SETFD, FD_CLOEXEC);
    // Children of ours must not take the socket for theirs.
    ::unsetenv("LISTEN_PID");
    ::unsetenv("LISTEN_FDS");
    ::unsetenv("LISTEN_FDNAMES");
    // Further descriptors are left alone when LISTEN_FDS is above 1.
    return First;
}

std::string ListenSocket::url(int fd, bool tls) {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    std::string host = "127.0.0.1";
    int port = 0;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0) {
        char text[INET6_ADDRSTRLEN] = {};
        if (bound.ss_family == AF_INET6) {
            const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&bound);
            port = ntohs(v6->sin6_port);
            if (IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr))
                host = "[::1]";
            else if (inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text))
                host = std::string("[") + text + "]";
        } else if (bound.ss_family == AF_INET) {
            const auto* v4 = reinterpret_cast<const sockaddr_in*>(&bound);
            port = ntohs(v4->sin_port);
            if (v4->sin_addr.s_addr != htonl(INADDR_ANY) &&
                inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text))
                host = text;
        }
    }
    return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(port);
}

}  // namespace share
