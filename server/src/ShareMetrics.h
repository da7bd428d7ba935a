#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace share {

// What the server counts for the people who run it, given out in Prometheus's text format: the
// requests by route and status, the uploads stored and refused by reason, and how long the store
// takes. Every count is an atomic of its own, so the threads that serve never wait on each other
// to count.
class ShareMetrics {
public:
    // The names counted by; any other counts as the last of its list.
    static constexpr std::array<std::string_view, 8> Routes = {"upload", "page",  "picture", "delete",
                                                               "policy", "style", "health",  "other"};
    static constexpr std::array<std::string_view, 13> Reasons = {
        "rate_limited", "wrong_type",        "bad_form",     "bad_name",  "bad_base64",
        "disk_short",   "bad_picture",       "store_failed", "too_large", "busy",
        "wrong_method", "headers_too_large", "bad_request"};
    static constexpr std::array<std::string_view, 9> Operations = {
        "draft", "add", "name", "picture", "delete_hash", "remove", "expire", "health", "held_bytes"};
    // The bounds of the store latency's buckets, in seconds.
    static constexpr std::array<double, 10> LatencyBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                             0.025,  0.05,  0.1,    0.25,  1.0};

    // What is read at the moment of asking rather than counted.
    struct Now {
        std::optional<std::uint64_t> storedBytes;  // of every picture listed; none: the store did not answer
        std::uint64_t uploadBodyBytes = 0;         // bodies of uploads under way, held in memory
        std::uint64_t connections = 0;
        int decodes = 0;  // uploads being checked or waiting to be
    };

    void answered(std::string_view route, int status);
    void uploadStored();
    void uploadRefused(std::string_view reason);
    void storeTook(std::string_view operation, std::chrono::steady_clock::duration took);

    std::string text(const Now& now) const;

private:
    static constexpr int LowestStatus = 100, Statuses = 500;  // 100 to 599

    struct Latency {
        std::array<std::atomic<std::uint64_t>, LatencyBounds.size()>
            buckets{};  // each: those at or below its bound
        std::atomic<std::uint64_t> count{0};
        std::atomic<std::uint64_t> nanoseconds{0};
    };

    std::array<std::array<std::atomic<std::uint64_t>, Statuses>, Routes.size()> requests_{};
    std::atomic<std::uint64_t> stored_{0};
    std::array<std::atomic<std::uint64_t>, Reasons.size()> refused_{};
    std::array<Latency, Operations.size()> latency_{};
};

}  // namespace share
