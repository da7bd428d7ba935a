// The share server's process: reads the flags, opens the store, serves until SIGINT or SIGTERM.
#include "ServerOptions.h"
#include "ShareServer.h"

#include <csignal>
#include <iostream>
#include <stdexcept>
#include <thread>

#include <pthread.h>

int main(int argc, char** argv) {
    share::ServerOptions options;
    try {
        options = share::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "smudge-share-server: " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << share::ServerOptions::usage();
        return 0;
    }
    // The signals are taken by one thread, so every other thread keeps serving undisturbed.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        share::ShareServer server(options.settings);
        std::thread waiter([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        std::cout << "listening on http://" << options.settings.host << ":" << server.port() << std::endl;
        server.run();
        // A stop that came another way still lets the waiter end.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    } catch (const std::exception& e) {
        std::cerr << "smudge-share-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
