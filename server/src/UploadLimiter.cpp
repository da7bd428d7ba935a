/*
 * Limits uploads per sender with two maps of counts, one for the current minute and one for the
 * minute before. The public calls lock, then advance the minute, then compare, because the
 * comparison relies on minute_ being up to date.
 */
#include "UploadLimiter.h"

namespace share {

void UploadLimiter::advance(Clock::time_point now) {
    const auto minute = std::chrono::duration_cast<std::chrono::minutes>(now - start_).count();
    if (minute == minute_) return;
    if (minute == minute_ + 1)
        previous_.swap(current_);
    else
        previous_.clear();
    // After the swap this map holds counts two minutes old.
    current_.clear();
    minute_ = minute;
}

bool UploadLimiter::below(const std::string& sender, Clock::time_point now) const {
    const auto current = current_.find(sender);
    const auto previous = previous_.find(sender);
    const double fraction =
        std::chrono::duration<double>(now - start_ - std::chrono::minutes(minute_)) / std::chrono::minutes(1);
    // With a limit of 10, 8 uploads last minute and 5 in this one, a quarter in gives 8 * 0.75 + 5
    // = 11, refused; halfway gives 9, allowed.
    return estimate(previous == previous_.end() ? 0 : previous->second,
                    current == current_.end() ? 0 : current->second, fraction) < perMinute_;
}

bool UploadLimiter::allows(const std::string& sender, Clock::time_point now) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    advance(now);
    return below(sender, now);
}

bool UploadLimiter::take(const std::string& sender, Clock::time_point now) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    advance(now);
    if (!below(sender, now)) return false;
    ++current_[sender];
    return true;
}

}  // namespace share
