#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace signals {

// Identifies one subscription so that it can be removed again.
using SubscriptionId = std::uint64_t;

// A typed list of callbacks. Subscribing or unsubscribing during a dispatch is safe: a callback
// removed in the middle of a dispatch is not called afterwards in it, and one added is first
// called at the next dispatch. A callback may even destroy the signal (a dialog released by its
// own onClose subscriber): the rest of that dispatch is then dropped.
template <typename... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() { unsubscribeAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    SubscriptionId subscribe(Callback callback) { return add(std::move(callback), false); }
    SubscriptionId subscribeOnce(Callback callback) { return add(std::move(callback), true); }

    void unsubscribe(SubscriptionId id) {
        auto it = std::find_if(slots_.begin(), slots_.end(), [id](const auto& s) { return s->id == id; });
        if (it == slots_.end()) return;
        (*it)->active = false;
        slots_.erase(it);
    }

    void unsubscribeAll() {
        for (auto& s : slots_) s->active = false;
        slots_.clear();
    }

    std::size_t subscriberCount() const { return slots_.size(); }

    void dispatch(Args... args) {
        // A copy of the list, so callbacks may change the real one while we walk it.
        auto snapshot = slots_;
        // Only active slots touch the signal itself, and a destroyed signal has none left.
        for (auto& slot : snapshot) {
            if (!slot->active) continue;
            if (slot->once) unsubscribe(slot->id);
            slot->callback(args...);
        }
    }

private:
    struct Slot {
        SubscriptionId id;
        Callback callback;
        bool once;
        bool active = true;
    };

    SubscriptionId add(Callback callback, bool once) {
        auto id = ++lastId_;
        slots_.push_back(std::make_shared<Slot>(Slot{id, std::move(callback), once}));
        return id;
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    SubscriptionId lastId_ = 0;
};

}  // namespace signals
