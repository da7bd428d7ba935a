#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace share {

// At most a number of uploads per address in any minute, so one sender cannot fill the disk.
// Safe to call from many threads.
class UploadLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0: no limit.
    explicit UploadLimiter(int perMinute) : perMinute_(perMinute) {}

    // Counts an upload from the address; false when it is one too many.
    bool admit(const std::string& address, Clock::time_point now = Clock::now());

private:
    int perMinute_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Clock::time_point>> recent_;  // admitted uploads, oldest first
};

}  // namespace share
