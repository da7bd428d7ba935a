/*
 * Ties a timer's lifetime to its juggler's list.
 */
#include "motion/Timer.h"

#include <cmath>
#include <stdexcept>

namespace motion {

Timer::Timer(double delayMs, Juggler& juggler) : juggler_(&juggler), delayMs_(delayMs) {
    // Written as a negation so that NaN is refused too.
    if (!(delayMs > 0) || !std::isfinite(delayMs))
        throw std::invalid_argument("A timer needs a positive delay");
    // Attached last: a constructor that throws runs no destructor to detach it.
    juggler.attachTimer(*this);
}

Timer::~Timer() {
    if (juggler_) juggler_->detachTimer(*this);
}

void Timer::start() {
    if (!juggler_) throw std::logic_error("The juggler of this timer is gone");
    juggler_->startTimer(*this);
}

void Timer::stop() { running_ = false; }

}  // namespace motion
