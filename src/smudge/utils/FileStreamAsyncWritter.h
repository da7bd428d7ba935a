#pragma once

#include "kestrel/IDisposable.h"
#include "signals/Signal.h"
#include "smudge/utils/WriteOutcome.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace smudge {

class AsyncFileStream;

// One background write: a target file and every byte to put in it. It ends once, either with
// `completed` or with `onError`; the queue then disposes it, which releases the bytes.
class FileStreamAsyncWritter final : public kestrel::IDisposable,
                                     public std::enable_shared_from_this<FileStreamAsyncWritter> {
public:
    FileStreamAsyncWritter(std::filesystem::path file, std::vector<std::uint8_t> bytes);
    // A job whose bytes are made on the writing thread, just before they are written.
    FileStreamAsyncWritter(std::filesystem::path file, std::function<std::vector<std::uint8_t>()> makeBytes);

    const std::filesystem::path& file() const { return file_; }
    // The bytes in hand; 0 for a job that makes its own.
    std::size_t byteCount() const { return bytes_ ? bytes_->size() : 0; }

    // Hands the bytes to the shared stream; the outcome arrives later on the UI thread. The job
    // must be owned by a shared_ptr.
    void start(AsyncFileStream& stream);
    // Drops the listeners, the bytes and the file; an outcome still on its way is then ignored.
    void dispose() override;

    signals::Signal<> completed;
    signals::Signal<const WriteOutcome&> onError;  // never Written

private:
    std::filesystem::path file_;
    std::shared_ptr<std::vector<std::uint8_t>> bytes_;
    std::function<std::vector<std::uint8_t>()> makeBytes_;  // handed to the stream by start
    bool disposed_ = false;
};

}  // namespace smudge
