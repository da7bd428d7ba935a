#pragma once

#include "smudge/utils/WriteOutcome.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace smudge {

// The one background file stream of the writer queue: a thread that writes whole files, one
// after the other in the order they were handed over. A file is written under a temporary name
// in its folder, flushed to the disk and only then renamed into place, so its final name never
// shows half a file, and a failed write leaves an earlier file of that name as it was.
class AsyncFileStream {
public:
    using Outcome = WriteOutcome;
    using Done = std::function<void(const Outcome&)>;
    // Makes the bytes of a file on the stream's thread, so that encoding them costs the UI
    // thread nothing; it must use only what it holds itself.
    using Bytes = std::function<std::vector<std::uint8_t>()>;

    AsyncFileStream();
    // Lets the write in hand finish; writes not yet begun are dropped.
    ~AsyncFileStream();
    AsyncFileStream(const AsyncFileStream&) = delete;
    AsyncFileStream& operator=(const AsyncFileStream&) = delete;

    // Writes `bytes` to `file`, creating its folders, and runs `done` on the UI thread afterwards.
    // The stream holds on to the bytes only until they are on the disk.
    void write(std::filesystem::path file, std::shared_ptr<const std::vector<std::uint8_t>> bytes, Done done);
    // The same, with bytes that `makeBytes` makes just before they are written.
    void write(std::filesystem::path file, Bytes makeBytes, Done done);

    // The write itself, on the calling thread.
    static Outcome writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

private:
    struct Request {
        std::filesystem::path file;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        Bytes makeBytes;  // when there are no bytes yet
        Done done;
    };
    void push(Request request);
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> requests_;
    bool stopping_ = false;
    std::thread thread_;  // last, so that it starts after the members it uses exist
};

}  // namespace smudge
