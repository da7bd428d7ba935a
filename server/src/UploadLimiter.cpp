#include "UploadLimiter.h"

namespace share {

bool UploadLimiter::admit(const std::string& address, Clock::time_point now) {
    if (perMinute_ <= 0) return true;
    const auto windowStart = now - std::chrono::minutes(1);
    std::lock_guard lock(mutex_);
    // Addresses whose uploads are all older than a minute are forgotten, so the map stays small.
    for (auto it = recent_.begin(); it != recent_.end();) {
        auto& times = it->second;
        while (!times.empty() && times.front() <= windowStart) times.pop_front();
        it = times.empty() && it->first != address ? recent_.erase(it) : std::next(it);
    }
    auto& times = recent_[address];
    if (int(times.size()) >= perMinute_) return false;
    times.push_back(now);
    return true;
}

}  // namespace share
