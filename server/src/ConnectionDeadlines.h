#pragma once

#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace share {

// Ends connections whose request takes too long as a whole, however steadily its bytes trickle in:
// its headers must be complete within one time, the whole request within another, and a body must
// keep coming at a least rate, so a body that trickles holds no share of what bodies may hold for
// long. An overdue connection's socket is shut down, which its server then sees as the client gone.
class ConnectionDeadlines {
public:
    using Clock = std::chrono::steady_clock;
    struct Connection;

    // A body must bring at least minBodyBytesPerSecond over every rateWindow of its coming.
    ConnectionDeadlines(std::chrono::seconds headers, std::chrono::seconds request,
                        std::size_t minBodyBytesPerSecond, std::chrono::seconds rateWindow);
    ~ConnectionDeadlines();
    ConnectionDeadlines(const ConnectionDeadlines&) = delete;
    ConnectionDeadlines& operator=(const ConnectionDeadlines&) = delete;

    // A new connection on the socket fd; its first request starts now. Valid until closed().
    Connection* opened(int fd);
    void headersComplete(Connection* connection);
    // The request's body begins to come, bytes of it came, it is whole.
    void bodyExpected(Connection* connection);
    void received(Connection* connection, std::size_t bytes);
    void bodyComplete(Connection* connection);
    // The answer went out: the next request on the connection starts now.
    void requestComplete(Connection* connection);
    void closed(Connection* connection);

private:
    void watch();

    std::chrono::seconds headers_;
    std::chrono::seconds request_;
    std::size_t minBodyBytesPerWindow_;
    std::chrono::seconds rateWindow_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::list<Connection> open_;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace share
