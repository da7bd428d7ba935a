#pragma once

#include "host/analytics/IHitStore.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace host::testing {

// Hits kept in memory; one store handed to a second uplink stands for a restart.
class MemoryHitStore final : public IHitStore {
public:
    void push(const std::string& body) override { entries_.push_back({++lastId_, body}); }
    std::optional<Entry> front() override {
        if (entries_.empty()) return std::nullopt;
        return entries_.front();
    }
    bool remove(std::int64_t id) override {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
        return true;
    }
    std::size_t size() const { return entries_.size(); }

private:
    std::deque<Entry> entries_;
    std::int64_t lastId_ = 0;
};

}  // namespace host::testing
