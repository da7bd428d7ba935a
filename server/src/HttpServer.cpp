#include "HttpServer.h"

#include "ClientAddress.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <microhttpd.h>
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>

namespace share {
namespace {

// What one request gathers while it comes in.
struct Exchange {
    HttpRequest request;
    bool tooLarge = false;
    std::size_t reserved = 0;            // body bytes counted against what all connections may hold at once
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

bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Why the request's framing cannot be trusted, or empty.
std::string framingProblem(const HttpRequest& request) {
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
    return {};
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

// The connection limit counts by the socket's peer, never by what the client writes in its headers.
std::string networkOf(const sockaddr* peer) { return ClientAddress::limitKey(addressText(peer)); }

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

MHD_Result send(MHD_Connection* connection, const HttpResponse& answer) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    if (answer.close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    const MHD_Result queued = MHD_queue_response(connection, unsigned(answer.status), response);
    MHD_destroy_response(response);
    return queued;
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
        if (*size > 0) {
            const std::size_t grown = exchange->request.body.size() + *size;
            // A chunked body is counted as it comes; a declared length was counted at the start.
            const bool held = grown <= server.limits_.maxBodyBytes &&
                              (grown <= exchange->reserved || server.reserveBody(grown - exchange->reserved));
            if (!held) {
                *size = 0;
                if (exchange->tooLarge) return MHD_YES;
                exchange->tooLarge = true;
                exchange->request.body.clear();
                HttpResponse refusal = grown > server.limits_.maxBodyBytes
                                           ? HttpResponse::refusal(413, "the body is larger than 10 MB")
                                           : busy();
                refusal.close = true;
                return reply(server, connection, *exchange, refusal, false);
            }
            exchange->reserved = std::max(exchange->reserved, grown);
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
        if (!server.workers_.post(handle)) handle();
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

        std::optional<HttpResponse> refusal;
        if (headerBytes > server.limits_.maxHeaderBytes)
            refusal =
                HttpResponse::refusal(431, "the headers are larger than " +
                                               std::to_string(server.limits_.maxHeaderBytes / 1024) + " KB");
        else if (auto problem = framingProblem(request); !problem.empty())
            refusal = HttpResponse::refusal(400, problem);
        else if (request.count("Content-Length") == 1 &&
                 (request.header("Content-Length").size() > 12 ||
                  std::stoull(request.header("Content-Length")) > server.limits_.maxBodyBytes))
            refusal = HttpResponse::refusal(413, "the body is larger than 10 MB");
        else
            refusal = server.gate_(request);
        // Only a length that passed the checks above is read.
        const std::size_t declared = !refusal && request.count("Content-Length") == 1
                                         ? std::size_t(std::stoull(request.header("Content-Length")))
                                         : 0;
        if (declared > 0) {
            if (server.reserveBody(declared)) {
                exchange->reserved = declared;
                request.body.reserve(declared);
            } else {
                refusal = busy();
            }
        }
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
            server.bodyBytes_ -= exchange->reserved;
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
        return static_cast<HttpServer*>(cls)->networks_.admits(networkOf(peer)) ? MHD_YES : MHD_NO;
    }

    static void connectionEvent(void* cls, MHD_Connection* connection, void** socketContext,
                                MHD_ConnectionNotificationCode event) {
        auto& server = *static_cast<HttpServer*>(cls);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            auto* open = new OpenConnection{info ? server.deadlines_.opened(info->connect_fd) : nullptr,
                                            networkOf(peerOf(connection))};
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

HttpServer::HttpServer(int listenFd, const HttpLimits& limits, const std::optional<TlsFiles>& tls, Gate gate,
                       Handler handler, Answered answered)
    : limits_(limits),
      gate_(std::move(gate)),
      handler_(std::move(handler)),
      answered_(std::move(answered)),
      deadlines_(std::chrono::seconds(limits.headerSeconds), std::chrono::seconds(limits.requestSeconds)),
      networks_(limits.connectionsPerAddress),
      workers_(limits.threads),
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

bool HttpServer::reserveBody(std::size_t bytes) {
    std::size_t held = bodyBytes_.load();
    do {
        if (held + bytes > limits_.maxBodyBytesAtOnce) return false;
    } while (!bodyBytes_.compare_exchange_weak(held, held + bytes));
    return true;
}

void HttpServer::stop() {
    // Every request handed over is answered and its connection resumed before the library stops:
    // it cannot stop with connections still suspended.
    workers_.stop();
    if (daemon_) MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
}

}  // namespace share
