#pragma once

#include "BodyBudget.h"
#include "ClientAddress.h"
#include "ConnectionDeadlines.h"
#include "HttpMessage.h"
#include "NetworkConnections.h"
#include "WorkerPool.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct MHD_Daemon;

namespace share {

// What one client may cost the server.
struct HttpLimits {
    std::size_t maxHeaderBytes = 16 * 1024;  // the request line and every header together
    std::size_t maxBodyBytes = 10 * 1024 * 1024;
    std::size_t maxBodyBytesAtOnce = 256 * 1024 * 1024;  // of every upload under way together, as they arrive
    int bodySharesPerSender = 16;  // one sender (an IPv6 /64) may hold this part of it, or one whole body
    std::size_t minBodyBytesPerSecond = 4096;  // a body that comes slower over a window ...
    int bodyRateSeconds = 10;                  // ... of this many seconds is cut
    int headerSeconds = 10;                    // from the first byte of a request to the end of its headers
    int requestSeconds = 120;                  // the whole request; 10 MB over a line of 1 Mbit/s
    int idleSeconds = 10;                      // a connection that sends nothing for this long is closed
    int connectionsPerAddress = 64;  // an IPv6 /64 counts as one address; a trusted proxy is not limited
    int connections = 4096;
    int threads = 16;  // that handle requests; a quarter as many read and write the connections
};

// The certificate and key, in PEM, when the server speaks TLS itself.
struct TlsFiles {
    std::string certificate;
    std::string key;
};

// HTTP/1.1 on libmicrohttpd: a few threads that each wait on many connections at once, so idle and
// slow clients cost memory and no thread. A whole request goes to a pool of workers, so one that
// takes long to handle holds up no other connection.
// Requests without a body (pages, pictures) have workers of their own, so they never wait behind
// uploads being decoded.
// Requests whose framing could be read two ways (two lengths, a length beside a transfer coding, a
// coding other than chunked, whitespace in a header's name, HTTP/1.1 without one Host) are answered
// 400 and the connection closes. A request reaches the handler only whole; before its body is read,
// the gate may refuse it. Each request knows its sender: behind a trusted proxy, the one it names.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Sees a request with its headers and no body yet; a response it returns is sent at once and the
    // connection closed, so an unwanted body is never read.
    using Gate = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
    // Told of every answer as it is sent; handled: it is the handler's, not a refusal of the gate's or
    // of the server's own (a body too large, the server busy, framing).
    using Answered = std::function<void(const HttpRequest&, const HttpResponse&, bool handled)>;

    // Takes the listening socket, which it closes when it stops; throws std::runtime_error when the
    // server cannot start.
    HttpServer(int listenFd, const HttpLimits& limits, const std::optional<TlsFiles>& tls,
               ClientAddress clients, Gate gate, Handler handler, Answered answered = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Stops taking connections and ends the server's threads.
    void stop();

    // The threads that handle requests without a body, beside so many workers for the others.
    static int viewThreads(int workers);

    std::size_t connections() const;
    // What the bodies of the requests under way hold in memory, counted as their bytes arrived.
    std::size_t bodyBytes() const { return bodies_.held(); }

private:
    friend struct HttpCallbacks;  // libmicrohttpd calls in through these

    // The threads that read and write the connections, for so many workers: they only move bytes.
    static int ioThreads(int workers);
    HttpLimits limits_;
    ClientAddress clients_;
    Gate gate_;
    Handler handler_;
    Answered answered_;
    ConnectionDeadlines deadlines_;
    NetworkConnections networks_;
    BodyBudget bodies_;
    WorkerPool workers_;
    WorkerPool viewers_;
    std::optional<TlsFiles> tls_;  // kept for the daemon's life: it reads the PEM from here
    MHD_Daemon* daemon_ = nullptr;
};

}  // namespace share
