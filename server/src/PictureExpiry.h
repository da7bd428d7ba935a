#pragma once

#include "IPictureStore.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace share {

// Takes down the pictures kept longer than their time, at once and then every few minutes, on a
// thread of its own so that no request waits on it.
class PictureExpiry {
public:
    static constexpr std::chrono::minutes Interval{10};

    // The store outlives this.
    PictureExpiry(IPictureStore& store, int keepDays);
    ~PictureExpiry();
    PictureExpiry(const PictureExpiry&) = delete;
    PictureExpiry& operator=(const PictureExpiry&) = delete;

private:
    void run();

    IPictureStore& store_;
    std::int64_t keepSeconds_;
    std::mutex mutex_;  // guards stopping_
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace share
