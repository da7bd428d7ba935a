#pragma once

#include <chrono>
#include <functional>

namespace host {

// The app's one thread. Work that ends on another thread (file writes, HTTP) posts its result
// here; results run in the order they were posted, on the UI thread, from the event loop.
class UiThread {
public:
    // Thread-safe. Runs `task` on the UI thread soon.
    static void post(std::function<void()> task);
    // Runs every posted task now; call it on the UI thread (the event loop does it by itself).
    static void runPending();

    // Background work in flight, so that a script can wait until everything has landed.
    static void beginBackgroundWork();
    static void endBackgroundWork();
    // True when no background work runs and no result waits to be delivered.
    static bool idle();
    // Runs results as they arrive until idle() or the timeout passes; false on timeout.
    static bool settle(std::chrono::milliseconds timeout);
};

}  // namespace host
