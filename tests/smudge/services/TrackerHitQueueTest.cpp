#include "smudge/services/AnalyticsHitQueue.h"

#include "smudge/storage/LocalObjectStorage.h"
#include "smudge/utils/StorageDirFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace smudge {
namespace {

class TrackerHitQueueTest : public testing::StorageDirFixture {
protected:
    std::filesystem::path file() const { return dir_ / "com.example.paint.db"; }

    // Empties the queue, since front leaves its entry in place until it is removed. Stops if a
    // removal fails, as the same entry would otherwise come back forever.
    static std::vector<std::string> drain(AnalyticsHitQueue& queue) {
        std::vector<std::string> bodies;
        while (auto entry = queue.front()) {
            bodies.push_back(entry->body);
            if (!queue.remove(entry->id)) break;
        }
        return bodies;
    }
};

TEST_F(TrackerHitQueueTest, HitsWaitAcrossARestartInTheOrderTheyCame) {
    {
        // The inner scope destroys this queue before the file is opened again, standing for the
        // restart.
        AnalyticsHitQueue queue(file());
        queue.push(R"({"n":1})");
        queue.push(R"({"n":2})");
    }
    AnalyticsHitQueue reopened(file());
    reopened.push(R"({"n":3})");
    EXPECT_EQ(drain(reopened), (std::vector<std::string>{R"({"n":1})", R"({"n":2})", R"({"n":3})"}));
    EXPECT_FALSE(AnalyticsHitQueue(file()).front());
}

// Both connections stay open for the whole run, as in the app.
TEST_F(TrackerHitQueueTest, TheQueueSharesTheObjectStoresFileWithoutDisturbingIt) {
    LocalObjectStorage storage("com.example.paint", dir_, RecordAliases());
    AnalyticsHitQueue queue(file());
    storage.saveObject("snapshotSummaryList", StoredValue::List{});
    queue.push("{}");
    storage.saveObject("name", std::string("Ana"));
    EXPECT_TRUE(storage.deleteObject("snapshotSummaryList"));
    EXPECT_EQ(drain(queue), std::vector<std::string>{"{}"});
    EXPECT_EQ(*storage.getObject("name").text(), "Ana");
}

TEST_F(TrackerHitQueueTest, BeyondTheLimitTheOldestHitsGo) {
    // With room for 3, five pushes leave 3, 4 and 5. Removing 3 makes room, so 6 pushes nothing
    // out.
    AnalyticsHitQueue queue(file(), 3);
    for (const char* body : {"1", "2", "3", "4", "5"}) queue.push(body);
    auto front = queue.front();
    ASSERT_TRUE(front);
    queue.remove(front->id);
    queue.push("6");
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"4", "5", "6"}));
}

}  // namespace
}  // namespace smudge
