#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace share {

// Makes the names in one folder durable for many threads at once, on a thread of its own: each asks
// for a sync of the folder as it stands and goes on with other work, then waits for that sync. One
// sync serves everyone who asked while the one before it ran.
class FolderSync {
public:
    explicit FolderSync(std::string folder);
    // Runs the syncs asked for, then ends the thread.
    ~FolderSync();
    FolderSync(const FolderSync&) = delete;
    FolderSync& operator=(const FolderSync&) = delete;

    // Asks for a sync of every change made in the folder so far; returns the ticket to wait for.
    std::uint64_t ask();
    // Returns once a sync that began after the ticket was given has ended: true when it made the
    // names durable, false when it failed (or, rarely, when a later one failed).
    bool wait(std::uint64_t ticket);

private:
    void run();

    std::string folder_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable asked_;
    std::condition_variable synced_;
    std::uint64_t lastTicket_ = 0;  // the last ticket given
    std::uint64_t done_ = 0;        // every ticket up to this one is served
    std::uint64_t failedUpTo_ = 0;  // the last ticket that a failed sync served
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace share
