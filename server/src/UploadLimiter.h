#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace share {

// At most a number of uploads per sender in any minute, so one sender can neither fill the disk nor
// keep the decoders busy. Every upload that is decoded counts, stored or not; one refused before
// (a broken form, not Base64) costs the sender nothing.
class IUploadLimit {
public:
    virtual ~IUploadLimit() = default;
    // Whether the sender (a ClientAddress::limitKey) may upload now: a look that costs little, taken
    // before the upload's body is worked on.
    virtual bool allows(const std::string& sender) = 0;
    // Counts an upload about to be decoded, in one step with the check, so uploads at once cannot
    // all pass it: false, counting nothing, when the sender has reached the limit.
    virtual bool take(const std::string& sender) = 0;
};

// The counts of one process, in memory: per sender the uploads of this minute and of the last, the
// last weighed by how much of it is still within a minute of now. Each request costs one look-up,
// and memory holds only the senders counted in the last two minutes.
class UploadLimiter final : public IUploadLimit {
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0: no limit.
    explicit UploadLimiter(int perMinute) : perMinute_(perMinute), start_(Clock::now()) {}

    bool allows(const std::string& sender) override { return allows(sender, Clock::now()); }
    bool take(const std::string& sender) override { return take(sender, Clock::now()); }
    bool allows(const std::string& sender, Clock::time_point now);
    bool take(const std::string& sender, Clock::time_point now);

    // The weighed count of a minute now and the one before, shared by every kind of limit.
    static double estimate(double previous, double current, double fractionOfMinute) {
        return previous * (1.0 - fractionOfMinute) + current;
    }

private:
    void advance(Clock::time_point now);                                 // the mutex held
    bool below(const std::string& sender, Clock::time_point now) const;  // the mutex held

    int perMinute_;
    Clock::time_point start_;
    std::mutex mutex_;  // guards everything below
    std::int64_t minute_ = 0;
    std::unordered_map<std::string, int> current_;
    std::unordered_map<std::string, int> previous_;
};

}  // namespace share
