/*
 * Counts open connections per network key under one mutex. Asking for admission reserves nothing,
 * so each opened needs one closed with the same key.
 */
#include "NetworkConnections.h"

namespace share {

bool NetworkConnections::admits(const std::string& network) const {
    if (network.empty()) return true;
    std::lock_guard lock(mutex_);
    const auto found = open_.find(network);
    // With a limit of 64, a count of 63 admits and 64 refuses.
    return found == open_.end() || found->second < perNetwork_;
}

void NetworkConnections::opened(const std::string& network) {
    if (network.empty()) return;
    std::lock_guard lock(mutex_);
    ++open_[network];
}

void NetworkConnections::closed(const std::string& network) {
    if (network.empty()) return;
    std::lock_guard lock(mutex_);
    const auto found = open_.find(network);
    if (found != open_.end() && --found->second <= 0) open_.erase(found);
}

}  // namespace share
