#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace share {

// Threads that run jobs in the order they were handed in. Work that waits (a decode, a sync, a
// database round trip) runs here, so the threads that read and write the connections never wait
// on it and a connection is never held up behind another's request.
class WorkerPool {
public:
    using Job = std::function<void()>;

    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Hands the job to the next free thread; false once the pool has stopped, and the job is not run.
    bool post(Job job);
    // Runs every job handed in so far, then ends the threads; later jobs are refused.
    void stop();

private:
    void work();

    std::mutex mutex_;  // guards the two below
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
};

}  // namespace share
