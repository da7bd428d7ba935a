#include "HttpServer.h"

#include "ClientAddress.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <gnutls/gnutls.h>
#include <microhttpd.h>
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>

namespace share {
namespace {

constexpr const char* TlsPriorities =
    "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-KX-ALL:+ECDHE-ECDSA:+ECDHE-RSA:+DHE-RSA:"
    "-CIPHER-ALL:+AES-256-GCM:+AES-128-GCM:+CHACHA20-POLY1305:-MAC-ALL:+AEAD";

// What one request gathers while it comes in.
struct Exchange {
    HttpRequest request;
    std::string budgetKey;     // the sender whose share of the bodies under way the body's bytes count in
    std::size_t declared = 0;  // the body's stated length; 0 for none or chunked
    bool tooLarge = false;
    std::size_t reserved = 0;            // body bytes counted against what bodies under way may hold
    bool whole = false;                  // the body is in; the library has been told to stop reading
    std::optional<HttpResponse> answer;  // written by the worker that handled the request
};

HttpResponse busy() {
    HttpResponse response =
        HttpResponse::refusal(503, "the server is busy with other uploads; try again soon");
    response.headers.emplace_back("Retry-After", "10");
    response.close = true;
    return response;
}

// The refusal of a body past the limit, before it is read or while it comes in.
HttpResponse bodyTooLarge(std::size_t maxBodyBytes) {
    return HttpResponse::refusal(
        413, "the body is larger than " + std::to_string(maxBodyBytes / (1024 * 1024)) + " MB");
}

bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Why the request's framing cannot be trusted; nothing when it can.
std::optional<std::string> framingProblem(const HttpRequest& request) {
    // "Transfer-Encoding : chunked" is a coding to a lenient proxy and no header to a strict one.
    for (const auto& header : request.headers)
        if (header.first.find_first_of(" \t") != std::string::npos) return "a header's name holds whitespace";
    const int lengths = request.count("Content-Length");
    const int codings = request.count("Transfer-Encoding");
    if (lengths > 1) return "the request has more than one Content-Length";
    if (lengths == 1 && !isDigits(request.header("Content-Length")))
        return "the Content-Length is not a number";
    if (lengths == 1 && codings > 0) return "the request has both Content-Length and Transfer-Encoding";
    if (codings > 1 ||
        (codings == 1 && ::strcasecmp(request.header("Transfer-Encoding").c_str(), "chunked") != 0))
        return "the only transfer coding served is chunked";
    if (request.version == "HTTP/1.1" && request.count("Host") != 1)
        return "an HTTP/1.1 request needs one Host";
    return std::nullopt;
}

std::string addressText(const sockaddr* address) {
    if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) return {};
    const socklen_t length = address->sa_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    char host[NI_MAXHOST] = {};
    if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return {};
    std::string text = host;
    // An IPv4 client of a socket that takes both families is shown as IPv4.
    if (text.rfind("::ffff:", 0) == 0 && text.find('.') != std::string::npos) text.erase(0, 7);
    return text;
}

const sockaddr* peerOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info ? info->client_addr : nullptr;
}

// The connection limit counts by the socket's peer, never by what the client writes in its headers;
// a trusted proxy's connections carry many senders and are not counted (empty).
std::string networkOf(const ClientAddress& clients, const sockaddr* peer) {
    const std::string address = addressText(peer);
    return clients.trusted(address) ? std::string() : ClientAddress::limitKey(address);
}

// What the server keeps of each open connection.
struct OpenConnection {
    ConnectionDeadlines::Connection* deadline;  // null when its socket could not be watched
    std::string network;
};

ConnectionDeadlines::Connection* deadlineOf(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (!info || !info->socket_context) return nullptr;
    return static_cast<OpenConnection*>(info->socket_context)->deadline;
}

ssize_t readShared(void* bytes, std::uint64_t position, char* buffer, size_t most) {
    const auto& body = **static_cast<std::shared_ptr<const std::string>*>(bytes);
    if (position >= body.size()) return MHD_CONTENT_READER_END_OF_STREAM;
    const std::size_t length = std::min(most, body.size() - std::size_t(position));
    std::copy_n(body.data() + position, length, buffer);
    return ssize_t(length);
}

void releaseShared(void* bytes) { delete static_cast<std::shared_ptr<const std::string>*>(bytes); }

// The library's response for an answer's body, taking no copy of a file or of shared bytes.
MHD_Response* responseFor(const HttpResponse& answer) {
    if (answer.file) {
        const std::uint64_t size = answer.file->size();
        const int fd = answer.file->release();
        MHD_Response* response = MHD_create_response_from_fd(size, fd);
        if (!response) ::close(fd);
        return response;
    }
    if (answer.sharedBody) {
        auto* held = new std::shared_ptr<const std::string>(answer.sharedBody);
        MHD_Response* response =
            MHD_create_response_from_callback((*held)->size(), 64 * 1024, readShared, held, releaseShared);
        if (!response) delete held;
        return response;
    }
    return MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                           MHD_RESPMEM_MUST_COPY);
}

MHD_Result send(MHD_Connection* connection, const HttpResponse& answer) {
    MHD_Response* response = responseFor(answer);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    if (answer.close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, unsigned(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

// A refusal while a body comes in: the library takes no answer then, so its few bytes are written
// to the connection here, where nothing else is being written, and the connection then closes.
MHD_Result refuseMidBody(MHD_Connection* connection, const HttpResponse& refusal) {
    const std::string reason = refusal.status == 413 ? "Content Too Large" : "Service Unavailable";
    std::string bytes = "HTTP/1.1 " + std::to_string(refusal.status) + " " + reason +
                        "\r\nContent-Type: " + refusal.contentType +
                        "\r\nContent-Length: " + std::to_string(refusal.body.size());
    for (const auto& [name, value] : refusal.headers) bytes += "\r\n" + name + ": " + value;
    bytes += "\r\nConnection: close\r\n\r\n" + refusal.body;
    if (const auto* tls = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_GNUTLS_SESSION);
        tls && tls->tls_session) {
        gnutls_record_send(static_cast<gnutls_session_t>(tls->tls_session), bytes.data(), bytes.size());
    } else if (const auto* socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)) {
        ::send(socket->connect_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return MHD_NO;
}

MHD_Result collectHeader(void* exchange, MHD_ValueKind, const char* key, size_t keyLength, const char* value,
                         size_t valueLength) {
    static_cast<Exchange*>(exchange)->request.headers.emplace_back(
        std::string(key, keyLength), std::string(value ? value : "", valueLength));
    return MHD_YES;
}

}  // namespace

struct HttpCallbacks {
    static MHD_Result reply(HttpServer& server, MHD_Connection* connection, const Exchange& exchange,
                            const HttpResponse& answer, bool handled) {
        if (server.answered_) server.answered_(exchange.request, answer, handled);
        return send(connection, answer);
    }

    static MHD_Result answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                             const char* version, const char* data, size_t* size, void** context) {
        auto& server = *static_cast<HttpServer*>(cls);
        auto* exchange = static_cast<Exchange*>(*context);
        if (!exchange) return begin(server, connection, url, method, version, context);
        if (*size > 0 && exchange->tooLarge) {
            *size = 0;
            return MHD_YES;
        }
        if (*size > 0) {
            const std::size_t grown = exchange->request.body.size() + *size;
            // What arrived is counted, not what was declared, so a trickle of big promises holds nothing.
            const bool fits = grown <= server.limits_.maxBodyBytes;
            if (!fits || !server.bodies_.take(exchange->budgetKey, *size)) {
                *size = 0;
                exchange->tooLarge = true;
                exchange->request.body.clear();
                exchange->request.body.shrink_to_fit();
                const HttpResponse refusal = fits ? busy() : bodyTooLarge(server.limits_.maxBodyBytes);
                if (server.answered_) server.answered_(exchange->request, refusal, false);
                return refuseMidBody(connection, refusal);
            }
            exchange->reserved += *size;
            if (auto* deadline = deadlineOf(connection)) server.deadlines_.received(deadline, *size);
            // Grown as it comes, and to its whole length once half is in: never twice what arrived.
            if (grown * 2 >= exchange->declared) exchange->request.body.reserve(exchange->declared);
            exchange->request.body.append(data, *size);
            *size = 0;
            return MHD_YES;
        }
        if (exchange->tooLarge) return MHD_YES;
        if (exchange->answer) return reply(server, connection, *exchange, *exchange->answer, true);
        // The library keeps reading a connection suspended while it was reading, and would take a
        // client that half-closed after its request for one gone. Left one turn without an answer,
        // it stops reading; the request is handed over when it calls again, at once.
        if (!exchange->whole) {
            exchange->whole = true;
            if (auto* deadline = deadlineOf(connection)) server.deadlines_.bodyComplete(deadline);
            return MHD_YES;
        }
        return handOver(server, connection, *exchange);
    }

    // The request is whole: a worker handles it while the connection waits suspended, so this thread
    // goes on with its other connections. The library calls `answer` again once it is resumed.
    static MHD_Result handOver(HttpServer& server, MHD_Connection* connection, Exchange& exchange) {
        MHD_suspend_connection(connection);
        auto handle = [&server, connection, &exchange] {
            try {
                exchange.answer = server.handler_(exchange.request);
            } catch (const std::exception&) {
                exchange.answer = HttpResponse::refusal(500, "the request could not be handled");
            }
            // Last: once resumed, the connection may answer and be gone.
            MHD_resume_connection(connection);
        };
        // While the server stops, the workers take no more and the request is handled here.
        const bool hadBody = exchange.request.count("Transfer-Encoding") > 0 || exchange.declared > 0;
        if (!(hadBody ? server.workers_ : server.viewers_).post(handle)) handle();
        return MHD_YES;
    }

    static MHD_Result begin(HttpServer& server, MHD_Connection* connection, const char* url,
                            const char* method, const char* version, void** context) {
        if (auto* deadline = deadlineOf(connection)) server.deadlines_.headersComplete(deadline);
        auto exchange = std::make_unique<Exchange>();
        HttpRequest& request = exchange->request;
        request.method = method;
        request.version = version;
        request.path = url;
        request.peer = addressText(peerOf(connection));
        MHD_get_connection_values_n(connection, MHD_HEADER_KIND, collectHeader, exchange.get());
        std::size_t headerBytes = request.method.size() + request.path.size() + request.version.size() + 4;
        for (const auto& [name, value] : request.headers) headerBytes += name.size() + value.size() + 4;
        std::string forwardedFor;
        for (const auto& [name, value] : request.headers)
            if (sameHeaderName(name, "X-Forwarded-For"))
                forwardedFor += (forwardedFor.empty() ? "" : ",") + value;
        request.sender = server.clients_.of(request.peer, forwardedFor);
        exchange->budgetKey = ClientAddress::limitKey(request.sender);

        std::optional<HttpResponse> refusal;
        if (headerBytes > server.limits_.maxHeaderBytes)
            refusal =
                HttpResponse::refusal(431, "the headers are larger than " +
                                               std::to_string(server.limits_.maxHeaderBytes / 1024) + " KB");
        else if (auto problem = framingProblem(request))
            refusal = HttpResponse::refusal(400, *problem);
        else if (request.count("Content-Length") == 1 &&
                 (request.header("Content-Length").size() > 12 ||
                  std::stoull(request.header("Content-Length")) > server.limits_.maxBodyBytes))
            refusal = bodyTooLarge(server.limits_.maxBodyBytes);
        else
            refusal = server.gate_(request);
        // Only a length that passed the checks above is read.
        if (!refusal && request.count("Content-Length") == 1)
            exchange->declared = std::size_t(std::stoull(request.header("Content-Length")));
        auto* deadline = deadlineOf(connection);
        if (!refusal && deadline && (exchange->declared > 0 || request.count("Transfer-Encoding") > 0))
            server.deadlines_.bodyExpected(deadline);
        *context = exchange.release();
        if (!refusal) return MHD_YES;
        auto& refused = *static_cast<Exchange*>(*context);
        refused.tooLarge = true;  // whatever body follows is not read
        refusal->close = true;
        return reply(server, connection, refused, *refusal, false);
    }

    static void completed(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        auto& server = *static_cast<HttpServer*>(cls);
        if (auto* exchange = static_cast<Exchange*>(*context)) {
            server.bodies_.giveBack(exchange->budgetKey, exchange->reserved);
            delete exchange;
        }
        *context = nullptr;
        if (auto* deadline = deadlineOf(connection)) server.deadlines_.requestComplete(deadline);
    }

    // A network's connections are counted from the moment the library takes one on to the moment it
    // lets it go, so a connection it drops after accepting leaves no count behind. Between the check
    // here and that count other threads may accept too: a network can exceed its limit by at most
    // the number of threads accepting at once.
    static MHD_Result admit(void* cls, const sockaddr* peer, socklen_t) {
        auto& server = *static_cast<HttpServer*>(cls);
        return server.networks_.admits(networkOf(server.clients_, peer)) ? MHD_YES : MHD_NO;
    }

    static void connectionEvent(void* cls, MHD_Connection* connection, void** socketContext,
                                MHD_ConnectionNotificationCode event) {
        auto& server = *static_cast<HttpServer*>(cls);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            auto* open = new OpenConnection{info ? server.deadlines_.opened(info->connect_fd) : nullptr,
                                            networkOf(server.clients_, peerOf(connection))};
            server.networks_.opened(open->network);
            *socketContext = open;
        } else if (auto* open = static_cast<OpenConnection*>(*socketContext)) {
            if (open->deadline) server.deadlines_.closed(open->deadline);
            server.networks_.closed(open->network);
            delete open;
            *socketContext = nullptr;
        }
    }
};

HttpServer::HttpServer(int listenFd, const HttpLimits& limits, const std::optional<TlsFiles>& tls,
                       ClientAddress clients, Gate gate, Handler handler, Answered answered)
    : limits_(limits),
      clients_(std::move(clients)),
      gate_(std::move(gate)),
      handler_(std::move(handler)),
      answered_(std::move(answered)),
      deadlines_(std::chrono::seconds(limits.headerSeconds), std::chrono::seconds(limits.requestSeconds),
                 limits.minBodyBytesPerSecond, std::chrono::seconds(limits.bodyRateSeconds)),
      networks_(limits.connectionsPerAddress),
      bodies_(
          limits.maxBodyBytesAtOnce,
          std::max(limits.maxBodyBytes, limits.maxBodyBytesAtOnce / std::size_t(limits.bodySharesPerSender))),
      workers_(limits.threads),
      viewers_(viewThreads(limits.threads)),
      tls_(tls) {
    // Level-triggered poll, not epoll: with epoll this version of the library misses that a client
    // closed its sending side once its answer is out, and holds the connection until it times out.
    unsigned flags = MHD_USE_POLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    if (tls_) {
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES)
            throw std::runtime_error("this libmicrohttpd has no TLS");
        flags |= MHD_USE_TLS;
    }
    // The connection's memory holds its headers and its reads; what is left over is for the answer's headers.
    const std::size_t connectionMemory = limits_.maxHeaderBytes + 16 * 1024;
    // The library's strict mode is left off: in this version it sends the headers of its own refusals
    // twice. The framing checks above are ours.
    const auto function = [](auto callback) { return reinterpret_cast<intptr_t>(callback); };
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_LISTEN_SOCKET, listenFd, nullptr},
        {MHD_OPTION_THREAD_POOL_SIZE, ioThreads(limits_.threads), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, limits_.connections, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, limits_.idleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, intptr_t(connectionMemory), nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, function(&HttpCallbacks::completed), this},
        {MHD_OPTION_NOTIFY_CONNECTION, function(&HttpCallbacks::connectionEvent), this},
    };
    if (tls_) {
        // TLS 1.2 and 1.3 only, every key exchange with forward secrecy and every cipher authenticated.
        options.push_back({MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>(TlsPriorities)});
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(tls_->certificate.c_str())});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(tls_->key.c_str())});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    daemon_ = MHD_start_daemon(flags, 0, &HttpCallbacks::admit, this, &HttpCallbacks::answer, this,
                               MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (!daemon_) throw std::runtime_error("the HTTP server did not start");
}

HttpServer::~HttpServer() { stop(); }

std::size_t HttpServer::connections() const {
    const auto* info = daemon_ ? MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_CURRENT_CONNECTIONS) : nullptr;
    return info ? info->num_connections : 0;
}

int HttpServer::ioThreads(int workers) { return std::max(1, workers / 4); }

int HttpServer::viewThreads(int workers) { return std::max(2, workers / 4); }

void HttpServer::stop() {
    // Every request handed over is answered and its connection resumed before the library stops:
    // it cannot stop with connections still suspended.
    workers_.stop();
    viewers_.stop();
    if (daemon_) MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

}  // namespace share
