/*
 * Runs a watcher thread that wakes about every 250 ms and shuts down the socket of each connection
 * past its time. The server's calls and the watcher share one list under one mutex. A connection
 * is entered by opened, may go through headersComplete and requestComplete repeatedly, and leaves
 * by closed, after which its pointer must not be used.
 */
#include "ConnectionDeadlines.h"

#include <sys/socket.h>

namespace share {

struct ConnectionDeadlines::Connection {
    int fd;
    Clock::time_point started;
    bool headersIn = false;
    bool shut = false;
    std::list<Connection>::iterator self;
};

ConnectionDeadlines::ConnectionDeadlines(std::chrono::seconds headers, std::chrono::seconds request)
    : headers_(headers), request_(request), watcher_([this] { watch(); }) {}

ConnectionDeadlines::~ConnectionDeadlines() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watcher_.join();
}

ConnectionDeadlines::Connection* ConnectionDeadlines::opened(int fd) {
    std::lock_guard lock(mutex_);
    open_.push_back(Connection{fd, Clock::now(), false, false, {}});
    auto& connection = open_.back();
    // List nodes never move, so the returned pointer and this iterator stay valid while others
    // come and go, and closed can erase without a search.
    connection.self = std::prev(open_.end());
    return &connection;
}

void ConnectionDeadlines::headersComplete(Connection* connection) {
    std::lock_guard lock(mutex_);
    connection->headersIn = true;
}

void ConnectionDeadlines::requestComplete(Connection* connection) {
    std::lock_guard lock(mutex_);
    connection->headersIn = false;
    connection->started = Clock::now();
}

void ConnectionDeadlines::closed(Connection* connection) {
    std::lock_guard lock(mutex_);
    open_.erase(connection->self);
}

void ConnectionDeadlines::watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(250));
        const auto now = Clock::now();
        for (auto& connection : open_) {
            // Both limits run from the same start: with 2 and 4 seconds, headers complete after 1
            // leave 3 for the rest.
            const auto allowed = connection.headersIn ? request_ : headers_;
            if (!connection.shut && now - connection.started > allowed) {
                // The socket stays open until its server closes it, so fd cannot name another yet.
                ::shutdown(connection.fd, SHUT_RDWR);
                connection.shut = true;
            }
        }
    }
}

}  // namespace share
