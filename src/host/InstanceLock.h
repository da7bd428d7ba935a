#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class QLocalServer;

namespace host {

// One running app per data folder. The holder keeps an advisory lock on a file in the folder,
// which the kernel lets go when the process ends however it ends, and listens on a local socket
// beside it so that a second start can ask it to come to the front.
class InstanceLock final {
public:
    enum class Outcome {
        Held,           // this process is the only one on the folder
        HeldElsewhere,  // another running app holds the folder
        Unavailable,    // the lock file cannot be made (a read-only folder, no room for it)
    };

    static constexpr const char* LockFileName = "instance.lock";
    static constexpr const char* SocketFileName = "instance.socket";

    // Takes the lock on `folder`, which must exist. Only the holder creates or changes a file.
    explicit InstanceLock(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome outcome() const { return outcome_; }

    // For the holder: `raise` runs on the UI thread each time a second start asks.
    void listenForRaise(std::function<void()> raise);
    // For a second start: asks the holder to come to the front; true when it took the request.
    bool askHolderToRaise() const;

private:
    std::filesystem::path folder_;
    Outcome outcome_ = Outcome::Unavailable;
    int fd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace host
