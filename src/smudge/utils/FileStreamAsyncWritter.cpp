/*
 * Carries one file write, given as ready bytes or as a function that makes them, to an
 * AsyncFileStream and turns the outcome into one of two signals. A job disposed or destroyed
 * meanwhile reports nothing, because the callback holds it weakly and checks the flag.
 */
#include "smudge/utils/FileStreamAsyncWritter.h"

#include "smudge/utils/AsyncFileStream.h"

namespace smudge {

FileStreamAsyncWritter::FileStreamAsyncWritter(std::filesystem::path file, std::vector<std::uint8_t> bytes)
    : file_(std::move(file)), bytes_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

FileStreamAsyncWritter::FileStreamAsyncWritter(std::filesystem::path file,
                                               std::function<std::vector<std::uint8_t>()> makeBytes)
    : file_(std::move(file)), makeBytes_(std::move(makeBytes)) {}

void FileStreamAsyncWritter::start(AsyncFileStream& stream) {
    // Without an owning shared_ptr this pointer is empty, and neither signal would ever fire.
    std::weak_ptr<FileStreamAsyncWritter> self = weak_from_this();
    auto done = [self](const AsyncFileStream::Outcome& outcome) {
        auto job = self.lock();
        if (!job || job->disposed_) return;
        if (outcome.written()) {
            job->completed.dispatch();
        } else {
            job->onError.dispatch(outcome);
        }
    };
    if (makeBytes_) {
        // The function is moved out here, so a job can be started only once.
        stream.write(file_, std::move(makeBytes_), std::move(done));
    } else {
        stream.write(file_, bytes_, std::move(done));
    }
}

void FileStreamAsyncWritter::dispose() {
    disposed_ = true;
    completed.unsubscribeAll();
    onError.unsubscribeAll();
    bytes_.reset();
    makeBytes_ = nullptr;
    file_.clear();
}

}  // namespace smudge
