// The share server's process: reads the flags, opens the store, serves until SIGINT or SIGTERM; or
// takes one picture down ("delete ID") and ends.
#include "ServerLog.h"
#include "ServerOptions.h"
#include "ShareServer.h"
#include "Storage.h"

#include <csignal>
#include <iostream>
#include <stdexcept>

#include <pthread.h>
#include <sys/resource.h>

namespace {

// Every connection is a file: take all the kernel allows this process.
void raiseFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

int takeDown(const share::ServerOptions& options) {
    const auto& s = options.settings;
    auto storage = share::Storage::open(s.dataDir, s.database, 0, 0, 1);
    if (!share::isPictureId(options.deleteId) || !storage.pictures->remove(options.deleteId)) {
        share::logLine("no picture " + options.deleteId + " is listed");
        return 1;
    }
    std::cout << "deleted " << options.deleteId << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    share::ServerOptions options;
    try {
        options = share::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        share::logLine(e.what());
        return 2;
    }
    if (options.help) {
        std::cout << share::ServerOptions::usage();
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    try {
        if (!options.deleteId.empty()) return takeDown(options);
        raiseFileLimit();
        // The signals are taken by this thread alone, so the serving threads keep going undisturbed.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        options.settings.listenFd = share::ListenSocket::fromSystemd();
        share::ShareServer server(options.settings);
        std::cout << "listening on " << server.url() << std::endl;
        if (!server.metricsUrl().empty()) std::cout << "metrics on " << server.metricsUrl() << std::endl;
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    } catch (const std::exception& e) {
        share::logLine(e.what());
        return 1;
    }
    return 0;
}
