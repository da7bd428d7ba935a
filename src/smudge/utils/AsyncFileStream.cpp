/*
 * Writes files on a thread of its own: push queues a request, run takes requests off in order, has
 * writeFile store each one and posts the outcome to the UI thread. The mutex guards the queue and
 * the stopping flag and is not held during a write. Each push begins one piece of background work,
 * which run ends after posting or the destructor ends for a dropped request.
 */
#include "smudge/utils/AsyncFileStream.h"

#include "host/UiThread.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace smudge {
namespace {

AsyncFileStream::Outcome failure(int error, const std::string& what, const std::filesystem::path& path) {
    // A file past the largest size allowed finds no room either.
    const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
    return {full ? WriteOutcome::Kind::DiskFull : WriteOutcome::Kind::IoError,
            what + " " + path.string() + ": " + std::generic_category().message(error)};
}

// write may take fewer bytes than offered, so each round goes on from where the last one stopped.
// On failure errno is left for the caller to read at once.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Makes the rename itself survive a power cut; the file is already complete, so a failure here
// is no reason to report the write as failed.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AsyncFileStream::AsyncFileStream() : thread_([this] { run(); }) {}

AsyncFileStream::~AsyncFileStream() {
    std::deque<Request> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Emptied in the same locked step that sets the flag, so the thread finds nothing more to
        // do. The done functions of these requests never run.
        dropped.swap(requests_);
    }
    wake_.notify_all();
    thread_.join();
    for (std::size_t i = 0; i < dropped.size(); ++i) host::UiThread::endBackgroundWork();
}

void AsyncFileStream::write(std::filesystem::path file,
                            std::shared_ptr<const std::vector<std::uint8_t>> bytes, Done done) {
    push({std::move(file), std::move(bytes), nullptr, std::move(done)});
}

void AsyncFileStream::write(std::filesystem::path file, Bytes makeBytes, Done done) {
    push({std::move(file), nullptr, std::move(makeBytes), std::move(done)});
}

void AsyncFileStream::push(Request request) {
    // Counted before the thread can see the request; otherwise it could finish and end work that
    // had not begun.
    host::UiThread::beginBackgroundWork();
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    wake_.notify_one();
}

void AsyncFileStream::run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            // An empty queue after the wait means the stream is stopping.
            if (requests_.empty()) return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        if (request.makeBytes) {
            // makeBytes must not throw: nothing here catches it, and an exception leaving the
            // thread's function ends the program.
            request.bytes = std::make_shared<const std::vector<std::uint8_t>>(request.makeBytes());
            // Lets go of what the function captured before the slow write starts.
            request.makeBytes = nullptr;
        }
        Outcome outcome = writeFile(request.file, *request.bytes);
        request.bytes.reset();
        host::UiThread::post([done = std::move(request.done), outcome] { done(outcome); });
        // Comes after the post, so the work still counts as running until the callback is queued.
        host::UiThread::endBackgroundWork();
    }
}

AsyncFileStream::Outcome AsyncFileStream::writeFile(const std::filesystem::path& file,
                                                    const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return failure(ec.value(), "cannot create the folder", folder);
    }
    // Hidden beside its target, so that the rename stays within one file system.
    std::string partialName(1, '.');
    // photo.png is written as .photo.png.part. The name depends on the target alone, so two writes
    // to one file must not overlap; the single thread ensures that for queued ones.
    partialName += file.filename().string();
    partialName += ".part";
    std::filesystem::path partial = file;
    partial.replace_filename(partialName);

    int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failure(errno, "cannot open", partial);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        // Kept before close and unlink, which may change errno.
        int error = errno;
        ::close(fd);
        ::unlink(partial.c_str());
        return failure(error, "cannot write", partial);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(partial.c_str());
        return failure(error, "cannot write", partial);
    }
    if (::rename(partial.c_str(), file.c_str()) != 0) {
        int error = errno;
        ::unlink(partial.c_str());
        return failure(error, "cannot rename into", file);
    }
    // A bare file name has an empty parent path, which cannot be opened.
    syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return {};
}

}  // namespace smudge
