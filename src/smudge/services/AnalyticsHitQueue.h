#pragma once

#include "host/analytics/IHitStore.h"
#include "smudge/storage/SqliteDatabase.h"

#include <cstdint>
#include <filesystem>

namespace smudge {

// The analytics hits not yet delivered, in a table of their own in the object store's database
// file, through a connection of their own. Beyond a limit the oldest ones are dropped: a device
// that stays offline for months must not fill its storage with them.
class AnalyticsHitQueue final : public host::IHitStore {
public:
    static constexpr std::int64_t MaxHits = 10000;

    // Creates the file and the table when missing. When the file cannot be opened every call fails
    // and logs, and nothing is kept.
    explicit AnalyticsHitQueue(const std::filesystem::path& databaseFile, std::int64_t maxHits = MaxHits);
    ~AnalyticsHitQueue() override;
    AnalyticsHitQueue(const AnalyticsHitQueue&) = delete;
    AnalyticsHitQueue& operator=(const AnalyticsHitQueue&) = delete;

    void push(const std::string& body) override;
    std::optional<Entry> front() override;
    bool remove(std::int64_t id) override;

private:
    void logFailure(const std::string& what) const;

    SqliteDatabase db_;
    std::int64_t maxHits_;
};

}  // namespace smudge
