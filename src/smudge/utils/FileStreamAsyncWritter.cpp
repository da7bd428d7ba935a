/*
 * Carries one file's path and bytes to an AsyncFileStream and turns the outcome into a completed
 * or onError signal.
 */
#include "smudge/utils/FileStreamAsyncWritter.h"

#include "smudge/utils/AsyncFileStream.h"

namespace smudge {

FileStreamAsyncWritter::FileStreamAsyncWritter(std::filesystem::path file, std::vector<std::uint8_t> bytes)
    : file_(std::move(file)), bytes_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

void FileStreamAsyncWritter::start(AsyncFileStream& stream) {
    // Weak, so a waiting write does not keep the job alive; if the job is gone by then, no signal
    // is sent.
    std::weak_ptr<FileStreamAsyncWritter> self = weak_from_this();
    stream.write(file_, bytes_, [self](const AsyncFileStream::Outcome& outcome) {
        auto job = self.lock();
        if (!job || job->disposed_) return;
        if (outcome.written()) {
            job->completed.dispatch();
        } else {
            job->onError.dispatch(outcome.kind, outcome.text);
        }
    });
}

void FileStreamAsyncWritter::dispose() {
    disposed_ = true;
    completed.unsubscribeAll();
    onError.unsubscribeAll();
    // Gives up only this job's share; a write already handed over keeps its own.
    bytes_.reset();
    file_.clear();
}

}  // namespace smudge
