/*
 * Keeps SIGTERM as a flag that the handler sets and take() clears.
 */
#include "host/TerminationSignal.h"

#include <csignal>

namespace host {
namespace {

// Several signals before one take() merge into one; volatile makes each check read the handler's
// write.
volatile std::sig_atomic_t received = 0;

extern "C" void noteTermination(int) { received = 1; }

}  // namespace

void TerminationSignal::install() {
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

bool TerminationSignal::take() {
    if (!received) return false;
    received = 0;
    return true;
}

}  // namespace host
