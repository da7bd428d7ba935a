/*
 * Wraps one picture store in another with the same interface, so callers need not know that
 * durations are being measured. It owns the wrapped store but only refers to the metrics.
 */
#pragma once

#include "IPictureStore.h"
#include "ShareMetrics.h"

#include <memory>

namespace share {

// A store whose every call is timed into the metrics, by operation; it does what the store it wraps
// does.
class TimedPictureStore final : public IPictureStore {
public:
    // The store must not be null, since the methods use it without a check.
    TimedPictureStore(std::unique_ptr<IPictureStore> store, ShareMetrics& metrics)
        : store_(std::move(store)), metrics_(metrics) {}

    std::unique_ptr<PictureDraft> draft(const std::string& jpeg) override;
    std::optional<std::string> add(const std::string& name, const std::string& deleteHash,
                                   std::unique_ptr<PictureDraft> draft) override;
    Lookup name(const std::string& id) override;
    PictureLookup picture(const std::string& id) override;
    Lookup deleteHash(const std::string& id) override;
    bool remove(const std::string& id) override;
    std::optional<int> removeOlderThan(std::int64_t seconds) override;
    // Goes straight to the wrapped store and records no duration.
    bool hasRoomFor(std::size_t bytes) override { return store_->hasRoomFor(bytes); }
    bool answers() override;
    std::optional<std::uint64_t> heldBytes() override;

private:
    template <typename Call>
    auto timed(const char* operation, Call call);

    std::unique_ptr<IPictureStore> store_;
    // A reference, so the metrics object has to outlive this store.
    ShareMetrics& metrics_;
};

}  // namespace share
