#pragma once

namespace host {

// SIGTERM, the way a session that ends or a service manager asks a program to end, taken as a
// request to close the window rather than an instant end: the handler only notes it, and the run
// in charge (the window's frames, a script's) picks it up at its next frame.
class TerminationSignal {
public:
    // Once, at start; blocking calls the signal interrupts carry on.
    static void install();
    // Whether one came since the last call.
    static bool take();
};

}  // namespace host
