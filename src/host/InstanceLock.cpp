/*
 * Takes an flock on a file in the data folder and lets a later process reach the holder through a
 * local socket beside it. The constructor settles the outcome once; after that listenForRaise acts
 * only for the holder and askHolderToRaise only for a process that found the folder held. In the
 * exchange the second process connects and waits, and the holder writes ok, hangs up and runs its
 * callback.
 */
#include "host/InstanceLock.h"

#include "display/LogLine.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace host {
namespace {

// Limits each wait by itself, so connecting and reading may take 2000 ms together.
constexpr int RaiseTimeoutMs = 1000;

QString socketPath(const std::filesystem::path& folder) {
    return QString::fromStdString((folder / InstanceLock::SocketFileName).string());
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& folder) : folder_(folder) {
    const auto file = folder / LockFileName;
    // Never truncated nor written: a second start opens it and changes nothing.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access, so a lock file that can only be read still serves.
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        display::LogLine::of("InstanceLock: cannot open " + file.string() + ": " + std::strerror(errno));
        return;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the holder to
    // end. After another error the outcome stays Unavailable.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Held;
    } else if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::HeldElsewhere;
    } else {
        display::LogLine::of("InstanceLock: cannot lock " + file.string() + ": " + std::strerror(errno));
    }
}

InstanceLock::~InstanceLock() {
    // The socket closes while the lock is still held; closing the descriptor then lets the lock
    // go, and the next holder may listen on the same path.
    if (server_) server_->close();
    if (fd_ >= 0) ::close(fd_);
}

void InstanceLock::listenForRaise(std::function<void()> raise) {
    if (outcome_ != Outcome::Held) return;
    server_ = std::make_unique<QLocalServer>();
    // Has to be set before listen to take effect; it limits connections to the same user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the holder listens, so a socket file left by a holder that died is nobody's.
    QLocalServer::removeServer(socketPath(folder_));
    if (!server_->listen(socketPath(folder_))) {
        display::LogLine::of("InstanceLock: a second start cannot reach this one: ",
                             server_->errorString().toStdString());
        server_.reset();
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [server = server_.get(), raise = std::move(raise)] {
                         // One signal can stand for several waiting connections, so the loop
                         // empties the queue.
                         while (QLocalSocket* peer = server->nextPendingConnection()) {
                             peer->write("ok\n");
                             peer->disconnectFromServer();
                             QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                             raise();
                         }
                     });
}

bool InstanceLock::askHolderToRaise() const {
    if (outcome_ != Outcome::HeldElsewhere) return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath(folder_));
    if (!socket.waitForConnected(RaiseTimeoutMs)) return false;
    // The holder answers once it has taken the request.
    const bool answered = socket.waitForReadyRead(RaiseTimeoutMs) && socket.readAll().startsWith("ok");
    socket.abort();
    return answered;
}

}  // namespace host
