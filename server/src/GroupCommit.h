#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace share {

// A step that many threads need, done for all of them at once: the first to arrive does it for
// every item that came while the step before was under way, and the others wait for theirs. A sync
// then serves a whole batch of uploads.
template <typename Item>
class GroupCommit {
public:
    using Work = std::function<void(const std::vector<Item*>&)>;

    // Returns once `work` has run over a batch that held `item`.
    void join(Item& item, const Work& work) {
        std::unique_lock lock(mutex_);
        queue_.push_back(&item);
        const std::uint64_t batchOfItem = started_;
        while (finished_ <= batchOfItem) {
            if (busy_) {
                done_.wait(lock);
                continue;
            }
            busy_ = true;
            std::vector<Item*> batch;
            batch.swap(queue_);
            const std::uint64_t number = started_++;
            lock.unlock();
            work(batch);
            lock.lock();
            finished_ = number + 1;
            busy_ = false;
            done_.notify_all();
        }
    }

private:
    std::mutex mutex_;  // guards everything below and the outcome work writes into the items
    std::condition_variable done_;
    std::vector<Item*> queue_;
    std::uint64_t started_ = 0;   // batches taken so far; the next one is number started_
    std::uint64_t finished_ = 0;  // batches done, in order
    bool busy_ = false;
};

}  // namespace share
