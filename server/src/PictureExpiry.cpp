/*
 * Runs a background thread that removes pictures past their keeping time, once at start and again
 * after each Interval, until the destructor wakes and joins it.
 */
#include "PictureExpiry.h"

#include "ServerLog.h"

namespace share {

// Widened before multiplying, since 24856 days in seconds already overflow a 32-bit int. The
// thread starts at once, so the members it uses must be initialized before it.
PictureExpiry::PictureExpiry(IPictureStore& store, int keepDays)
    : store_(store), keepSeconds_(std::int64_t(keepDays) * 24 * 60 * 60), thread_([this] { run(); }) {}

PictureExpiry::~PictureExpiry() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PictureExpiry::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Removal runs unlocked, so the destructor can set stopping_ meanwhile; its join still
        // waits for the removal to end.
        lock.unlock();
        const auto removed = store_.removeOlderThan(keepSeconds_);
        if (!removed)
            logLine("could not take down the pictures past their time");
        else if (*removed > 0)
            logLine("took down " + std::to_string(*removed) + " pictures past their time");
        lock.lock();
        // The predicate is checked before sleeping, so a stop set during the removal is not
        // missed.
        wake_.wait_for(lock, Interval, [this] { return stopping_; });
    }
}

}  // namespace share
