#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace share {

// What the server counts for the people who run it, given out in Prometheus's text format: the
// requests by route and status, the uploads stored and refused by reason, and how long the store
// takes. Safe to call from many threads.
class ShareMetrics {
public:
    // What is read at the moment of asking rather than counted.
    struct Now {
        std::optional<std::uint64_t> storedBytes;  // of every picture listed; none: the store did not answer
        std::uint64_t uploadBodyBytes = 0;         // bodies of uploads under way, held in memory
        std::uint64_t connections = 0;
        int decodes = 0;  // uploads being checked or waiting to be
    };

    // The bounds of the store latency's buckets, in seconds.
    static constexpr std::array<double, 10> LatencyBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                             0.025,  0.05,  0.1,    0.25,  1.0};

    void answered(const std::string& route, int status);
    void uploadStored();
    void uploadRefused(const std::string& reason);
    void storeTook(const std::string& operation, std::chrono::steady_clock::duration took);

    std::string text(const Now& now) const;

private:
    struct Latency {
        std::array<std::uint64_t, LatencyBounds.size()> buckets{};  // each counts those at or below its bound
        std::uint64_t count = 0;
        double sum = 0;
    };

    mutable std::mutex mutex_;  // guards everything below
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::uint64_t stored_ = 0;
    std::map<std::string, std::uint64_t> refused_;
    std::map<std::string, Latency> latency_;
};

}  // namespace share
