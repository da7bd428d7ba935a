// The share server's request handling: any bytes sent as a whole request to a real server on
// loopback, through the HTTP library's parser and our framing checks, the form decoder, the Base64
// decoder and the JPEG check, into a real picture store. The sending side is closed after the bytes,
// as a client that half-closes does. Whatever comes in, the server answers or closes, and lives.
#include "ShareServer.h"

#include "FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

share::ShareServer* server = nullptr;

void exchange(const std::uint8_t* data, std::size_t size) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) std::abort();
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // Thousands of exchanges a second would use up the loopback's ports in their closing wait:
    // each connection ends with a reset instead.
    linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A full queue of waiting connections is the kernel's to settle; a server that stopped
    // listening is a fault.
    int tries = 0;
    while (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (++tries == 200) {
            std::fprintf(stderr, "share server unreachable: %s\n", std::strerror(errno));
            std::abort();
        }
        ::usleep(10000);
    }
    std::size_t sent = 0;
    while (sent < size) {
        ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    char answer[4096];
    while (::recv(fd, answer, sizeof answer, 0) > 0) {
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const FuzzFolder folder("share");
    share::ServerSettings settings;
    settings.listen.port = 0;
    settings.dataDir = folder.path().string();
    settings.uploadsPerMinute = 0;
    settings.minFreeMegabytes = 0;
    settings.limits.idleSeconds = 2;
    settings.limits.headerSeconds = 2;
    settings.limits.requestSeconds = 4;
    settings.limits.threads = 4;
    // Every exchange is a connection of its own from loopback, many at a time in the closing wait.
    settings.limits.connectionsPerAddress = 100000;
    server = new share::ShareServer(settings);
    std::thread([] { server->run(); }).detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    exchange(data, size);
    return 0;
}
