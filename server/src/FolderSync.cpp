/*
 * Hands out rising ticket numbers and lets one thread fsync the folder for all of them; a waiter
 * compares its ticket with the counters that thread moves on.
 */
#include "FolderSync.h"

#include "ServerLog.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace share {

// The thread is the last member declared, so the mutex and counters exist before run() uses them.
FolderSync::FolderSync(std::string folder) : folder_(std::move(folder)), thread_([this] { run(); }) {}

FolderSync::~FolderSync() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_one();
    thread_.join();
}

std::uint64_t FolderSync::ask() {
    std::lock_guard lock(mutex_);
    asked_.notify_one();
    return ++lastTicket_;
}

bool FolderSync::wait(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    synced_.wait(lock, [this, ticket] { return done_ >= ticket; });
    return failedUpTo_ < ticket;
}

void FolderSync::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return stopping_ || lastTicket_ > done_; });
        if (lastTicket_ == done_) return;
        // Every ticket given before the sync begins is served by it.
        const std::uint64_t serving = lastTicket_;
        // Unlocked so ask() is not held up by the fsync: with serving at 3, a ticket 4 given
        // meanwhile keeps lastTicket_ above done_ and gets the next round.
        lock.unlock();
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (!synced) logLine("could not sync the folder " + folder_ + ": " + std::strerror(errno));
        if (fd >= 0) ::close(fd);
        lock.lock();
        if (!synced) failedUpTo_ = serving;
        done_ = serving;
        synced_.notify_all();
    }
}

}  // namespace share
