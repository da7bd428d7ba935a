#pragma once

#include "motion/Juggler.h"
#include "signals/Signal.h"

#include <cstdint>

namespace motion {

// A repeating timer on a juggler's clock. It ticks every `delay` milliseconds after start, at its
// due times: when a frame is longer than the delay, it ticks several times within that frame.
// Pausing the juggler does not stop it.
class Timer final {
public:
    explicit Timer(double delayMs, Juggler& juggler = Juggler::main());
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // The first tick comes one delay from now; starting a running timer starts it over.
    void start();
    void stop();
    bool running() const { return running_; }
    double delay() const { return delayMs_; }

    signals::Signal<> tick;

private:
    friend class Juggler;
    double nextDue() const { return startedAt_ + static_cast<double>(ticks_ + 1) * delayMs_; }

    Juggler* juggler_;  // null once the juggler is gone
    double delayMs_;
    double startedAt_ = 0;
    std::uint64_t ticks_ = 0;  // since the last start
    std::uint64_t seq_ = 0;    // orders ticks due at the same moment
    bool running_ = false;
};

}  // namespace motion
