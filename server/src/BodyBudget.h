#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace share {

// What the bodies of requests under way hold in memory, counted as their bytes arrive: all of them
// together, and each sender (a ClientAddress::limitKey) within a share of that, so no one sender can
// take what the others need. Memory holds only senders with bytes counted.
class BodyBudget {
public:
    BodyBudget(std::size_t whole, std::size_t perSender) : whole_(whole), perSender_(perSender) {}

    // Counts bytes of a sender's body; false, counting nothing, when they do not fit.
    bool take(const std::string& sender, std::size_t bytes);
    void giveBack(const std::string& sender, std::size_t bytes);
    // What every sender's bodies hold now.
    std::size_t held() const;

private:
    const std::size_t whole_;
    const std::size_t perSender_;
    mutable std::mutex mutex_;  // guards the two below
    std::size_t held_ = 0;
    std::unordered_map<std::string, std::size_t> bySender_;
};

}  // namespace share
