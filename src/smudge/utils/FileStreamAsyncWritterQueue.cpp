#include "smudge/utils/FileStreamAsyncWritterQueue.h"

#include "host/UiThread.h"

namespace smudge {

FileStreamAsyncWritterQueue::~FileStreamAsyncWritterQueue() {
    for (auto& job : queue_) job->dispose();
}

std::shared_ptr<FileStreamAsyncWritter> FileStreamAsyncWritterQueue::enqueue(
    std::shared_ptr<FileStreamAsyncWritter> job) {
    queue_.push_back(job);
    processQueue();
    return job;
}

void FileStreamAsyncWritterQueue::processQueue() {
    if (processing_ || queue_.empty()) return;
    processing_ = true;
    auto& job = *queue_.front();
    // The job is disposed only once its signal has reached every listener: disposing it inside
    // the dispatch would silence the listeners that subscribed after the queue did.
    auto finishLater = [weak = weak_from_this()](auto&&...) {
        host::UiThread::post([weak] {
            if (auto queue = weak.lock()) queue->finishHead();
        });
    };
    job.completed.subscribeOnce(finishLater);
    job.onError.subscribeOnce(finishLater);
    job.start(stream_);
}

void FileStreamAsyncWritterQueue::finishHead() {
    auto job = std::move(queue_.front());
    queue_.pop_front();
    job->dispose();
    processing_ = false;
    processQueue();
}

}  // namespace smudge
