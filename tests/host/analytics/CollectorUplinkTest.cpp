/*
 * Sends analytics hits to a real HTTP collector on the local machine that may be down, refuse them
 * or come up late, and compares the requests it recorded with what was sent. Two kinds of time are
 * involved: the retry delay runs on the main Juggler, which the tests advance by hand, while the
 * posts take real time and are awaited with UiThread::settle(). A test therefore settles after
 * sending, before it changes the collector or moves the clock.
 */
#include "host/analytics/CollectorUplink.h"

#include "host/analytics/LocalCollector.h"
#include "host/analytics/MemoryHitStore.h"
#include "host/UiThread.h"
#include "motion/Juggler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

using namespace std::chrono_literals;

class CollectorUplinkTest : public ::testing::Test {
protected:
    // The main Juggler is shared by the whole process, so a retry left on it by one test could
    // otherwise fire in the next.
    void SetUp() override { motion::Juggler::main().reset(); }
    void TearDown() override { motion::Juggler::main().reset(); }

    std::unique_ptr<CollectorUplink> open() {
        // Each uplink gets the same store, so one opened later finds whatever an earlier one left
        // undelivered.
        return std::make_unique<CollectorUplink>(collector.url(), store);
    }

    // Lets the back-off run out on the app's clock, then waits for the posts it starts.
    static void afterBackoff(double seconds) {
        motion::Juggler::main().advance(seconds * 1000);
        ASSERT_TRUE(UiThread::settle(5s));
    }

    std::vector<std::string> bodies() const {
        std::vector<std::string> out;
        for (const auto& r : collector.requests) out.push_back(r.body);
        return out;
    }

    testing::LocalCollector collector;
    std::shared_ptr<testing::MemoryHitStore> store = std::make_shared<testing::MemoryHitStore>();
};

TEST_F(CollectorUplinkTest, HitsQueuedWhileTheCollectorIsDownArriveInOrderOnceItIsUp) {
    auto uplink = open();
    uplink->send(R"({"n":1})");
    uplink->send(R"({"n":2})");
    ASSERT_TRUE(UiThread::settle(5s));

    ASSERT_TRUE(collector.listen());
    afterBackoff(CollectorUplink::FirstRetrySeconds);
    EXPECT_EQ(bodies(), (std::vector<std::string>{R"({"n":1})", R"({"n":2})"}));

    uplink->send(R"({"n":3})");
    ASSERT_TRUE(UiThread::settle(5s));
    EXPECT_EQ(bodies().size(), 3u);
    EXPECT_EQ(store->size(), 0u);
}

TEST_F(CollectorUplinkTest, TheBackOffDoublesWhileTheCollectorStaysDown) {
    auto uplink = open();
    uplink->send("{}");
    ASSERT_TRUE(UiThread::settle(5s));
    afterBackoff(CollectorUplink::FirstRetrySeconds);  // the second try fails too

    ASSERT_TRUE(collector.listen());
    // With a first delay of F seconds, the second try fails at F and the third is due at F + 2F.
    // Stopping 0.1 s short of that must show no request, and the last 0.1 s must bring it.
    afterBackoff(2 * CollectorUplink::FirstRetrySeconds - 0.1);
    EXPECT_TRUE(collector.requests.empty());
    afterBackoff(0.1);
    EXPECT_EQ(collector.requests.size(), 1u);
}

TEST_F(CollectorUplinkTest, HitsLeftByAnEarlierRunAreDeliveredOnceByTheNext) {
    {
        auto uplink = open();
        uplink->send(R"({"n":1})");
        uplink->send(R"({"n":2})");
        ASSERT_TRUE(UiThread::settle(5s));
    }
    ASSERT_TRUE(collector.listen());
    {
        auto uplink = open();
        // Nothing is sent here: opening the uplink on a store that still holds hits is enough to
        // deliver them.
        ASSERT_TRUE(UiThread::settle(5s));
    }
    EXPECT_EQ(bodies(), (std::vector<std::string>{R"({"n":1})", R"({"n":2})"}));

    auto third = open();
    ASSERT_TRUE(UiThread::settle(5s));
    EXPECT_EQ(bodies().size(), 2u);
}

TEST_F(CollectorUplinkTest, OnlyHitsTheCollectorCouldTakeLaterAreSentAgain) {
    struct Case {
        int status;
        bool sentAgain;
    };
    const Case cases[] = {{204, false}, {400, false}, {404, false}, {408, true},
                          {429, true},  {500, true},  {503, true}};
    ASSERT_TRUE(collector.listen());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        collector.requests.clear();
        collector.status = c.status;
        auto uplink = open();
        uplink->send(R"({"first":true})");
        ASSERT_TRUE(UiThread::settle(5s));
        // The first answer has already been given by now, so the new status applies to the retry
        // and to the second hit.
        collector.status = 204;
        uplink->send(R"({"first":false})");
        ASSERT_TRUE(UiThread::settle(5s));
        afterBackoff(CollectorUplink::FirstRetrySeconds);

        std::vector<std::string> expected{R"({"first":true})"};
        // A hit to be retried holds back the one behind it: 503 gives first, first, second, while
        // 400 drops the hit and gives first, second. Either way the store ends empty for the next
        // case.
        if (c.sentAgain) expected.push_back(R"({"first":true})");
        expected.push_back(R"({"first":false})");
        EXPECT_EQ(bodies(), expected);
    }
}

}  // namespace
}  // namespace host
