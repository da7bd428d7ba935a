#pragma once

#include "smudge/utils/AsyncFileStream.h"
#include "smudge/utils/FileStreamAsyncWritter.h"

#include <deque>
#include <memory>

namespace smudge {

// Runs the app's background file writes one at a time, in the order they were enqueued. A job
// that fails is dropped like one that completes, and the next one starts; nothing is retried.
// Owned by a shared_ptr (the locator keeps it as a singleton for the whole run).
class FileStreamAsyncWritterQueue final : public std::enable_shared_from_this<FileStreamAsyncWritterQueue> {
public:
    FileStreamAsyncWritterQueue() = default;
    // Jobs still queued are disposed unwritten.
    ~FileStreamAsyncWritterQueue();
    FileStreamAsyncWritterQueue(const FileStreamAsyncWritterQueue&) = delete;
    FileStreamAsyncWritterQueue& operator=(const FileStreamAsyncWritterQueue&) = delete;

    // Appends the job and starts it at once when no other job runs.
    std::shared_ptr<FileStreamAsyncWritter> enqueue(std::shared_ptr<FileStreamAsyncWritter> job);

    bool processing() const { return processing_; }
    std::size_t size() const { return queue_.size(); }  // the running job included

private:
    void processQueue();
    void finishHead();

    std::deque<std::shared_ptr<FileStreamAsyncWritter>> queue_;  // oldest first; the running job at the head
    bool processing_ = false;
    AsyncFileStream stream_;
};

}  // namespace smudge
