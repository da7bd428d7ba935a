/*
 * Keeps a total and a count per sender in step under one mutex: take raises both or neither, and
 * giveBack must name the same sender and only bytes that take accepted.
 */
#include "BodyBudget.h"

namespace share {

bool BodyBudget::take(const std::string& sender, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (held_ + bytes > whole_) return false;
    auto& ofSender = bySender_[sender];
    if (ofSender + bytes > perSender_) {
        // The lookup above made this entry; without the erase, refused senders would pile up.
        if (ofSender == 0) bySender_.erase(sender);
        return false;
    }
    ofSender += bytes;
    held_ += bytes;
    return true;
}

void BodyBudget::giveBack(const std::string& sender, std::size_t bytes) {
    if (bytes == 0) return;
    std::lock_guard lock(mutex_);
    held_ -= bytes;
    const auto found = bySender_.find(sender);
    if (found != bySender_.end() && (found->second -= bytes) == 0) bySender_.erase(found);
}

std::size_t BodyBudget::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

}  // namespace share
