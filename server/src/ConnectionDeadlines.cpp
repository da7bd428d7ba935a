/*
 * Shuts down connections that take too long over headers or a request, or whose body comes too
 * slowly. The server reports each stage through the pointer that opened returns, while one watcher
 * thread sweeps the list; a mutex guards all of it. Shutting down only ends the traffic: the entry
 * stays until closed is called, after which the pointer must not be used.
 */
#include "ConnectionDeadlines.h"

#include <sys/socket.h>

namespace share {

struct ConnectionDeadlines::Connection {
    int fd;
    Clock::time_point started;
    bool headersIn = false;
    bool bodyComing = false;
    Clock::time_point windowStarted;  // of the body's bytes counted below
    std::size_t windowBytes = 0;
    bool shut = false;
    std::list<Connection>::iterator self;
};

ConnectionDeadlines::ConnectionDeadlines(std::chrono::seconds headers, std::chrono::seconds request,
                                         std::size_t minBodyBytesPerSecond, std::chrono::seconds rateWindow)
    : headers_(headers),
      request_(request),
      minBodyBytesPerWindow_(minBodyBytesPerSecond * std::size_t(rateWindow.count())),
      rateWindow_(rateWindow),
      watcher_([this] { watch(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
    {
        // Set under the mutex, as the watcher reads it there. The lock is released before join,
        // because the watcher needs it to finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watcher_.join();
}

ConnectionDeadlines::Connection* ConnectionDeadlines::opened(int fd) {
    std::lock_guard lock(mutex_);
    // A std::list keeps its elements in place, so the returned pointer and the stored iterator
    // survive other connections coming and going.
    auto& connection = open_.emplace_back();
    connection.fd = fd;
    connection.started = Clock::now();
    connection.self = std::prev(open_.end());
    return &connection;
}

void ConnectionDeadlines::headersComplete(Connection* connection) {
    std::lock_guard lock(mutex_);
    connection->headersIn = true;
}

void ConnectionDeadlines::bodyExpected(Connection* connection) {
    std::lock_guard lock(mutex_);
    connection->bodyComing = true;
    connection->windowStarted = Clock::now();
    connection->windowBytes = 0;
}

void ConnectionDeadlines::received(Connection* connection, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    connection->windowBytes += bytes;
}

void ConnectionDeadlines::bodyComplete(Connection* connection) {
    std::lock_guard lock(mutex_);
    connection->bodyComing = false;
}

void ConnectionDeadlines::requestComplete(Connection* connection) {
    std::lock_guard lock(mutex_);
    connection->headersIn = false;
    connection->bodyComing = false;
    // Restarts the clock for a further request on the same connection; waiting for it counts
    // against the header limit.
    connection->started = Clock::now();
}

void ConnectionDeadlines::closed(Connection* connection) {
    std::lock_guard lock(mutex_);
    open_.erase(connection->self);
}

void ConnectionDeadlines::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The wait releases the mutex, letting the other methods in. Early wakeups do no harm, as
        // each sweep measures time afresh.
        wake_.wait_for(lock, std::chrono::milliseconds(250));
        const auto now = Clock::now();
        for (auto& connection : open_) {
            // Both limits run from started, so the request limit includes the time the headers
            // took.
            const auto allowed = connection.headersIn ? request_ : headers_;
            bool tooSlow = false;
            if (connection.bodyComing && now - connection.windowStarted >= rateWindow_) {
                // At 1000 bytes a second over a 10 second window, fewer than 10000 bytes is too
                // slow. Each window starts from zero, so an early burst earns no credit later.
                tooSlow = connection.windowBytes < minBodyBytesPerWindow_;
                connection.windowStarted = now;
                connection.windowBytes = 0;
            }
            if (!connection.shut && (tooSlow || now - connection.started > allowed)) {
                // The socket stays open until its server closes it, so fd cannot name another yet.
                ::shutdown(connection.fd, SHUT_RDWR);
                connection.shut = true;
            }
        }
    }
}

}  // namespace share
