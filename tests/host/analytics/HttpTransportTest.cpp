/*
 * Posts JSON through HttpTransport to a local collector that answers, is down or stays silent. The
 * result comes back through a callback while UiThread::settle() runs, so each test settles before
 * it looks at what the callback stored. Settling also shows whether a request still counts as
 * background work.
 */
#include "host/analytics/HttpTransport.h"

#include "host/analytics/LocalCollector.h"
#include "host/UiThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace host {
namespace {

using namespace std::chrono_literals;

TEST(HttpTransportTest, PostsJsonAndHandsBackTheStatus) {
    testing::LocalCollector collector;
    ASSERT_TRUE(collector.listen());
    collector.status = 202;
    HttpTransport transport;
    // Stays empty until the callback runs, which tells a missing callback from a response with
    // status 0.
    std::optional<HttpTransport::Response> response;
    transport.postJson(collector.url(), R"({"hit":"event"})",
                       [&](HttpTransport::Response r) { response = r; });
    ASSERT_TRUE(UiThread::settle(5s));

    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 202);
    EXPECT_EQ(response->error, "");
    ASSERT_EQ(collector.requests.size(), 1u);
    EXPECT_EQ(collector.requests[0].contentType, "application/json");
    EXPECT_EQ(collector.requests[0].body, R"({"hit":"event"})");
}

TEST(HttpTransportTest, ADeadCollectorGivesNoStatusAndAReason) {
    // It has a port and a URL but listen() is not called, so the connection fails.
    testing::LocalCollector down;
    HttpTransport transport;
    std::optional<HttpTransport::Response> response;
    transport.postJson(down.url(), "{}", [&](HttpTransport::Response r) { response = r; });
    ASSERT_TRUE(UiThread::settle(5s));

    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 0);
    EXPECT_NE(response->error, "");
}

// A request cut off by the end of its transport must neither call back into its dead owner nor
// leave background work counted, or every later settle would wait for it in vain.
TEST(HttpTransportTest, ATransportDestroyedInFlightCallsNothingAndLeavesNoWork) {
    testing::LocalCollector silent;
    ASSERT_TRUE(silent.listen());
    silent.answer = false;
    bool called = false;
    {
        HttpTransport transport;
        transport.postJson(silent.url(), "{}", [&](HttpTransport::Response) { called = true; });
        // Settling has to time out here, because the unanswered request still counts as pending.
        // The recorded request proves that it had reached the collector before the transport is
        // destroyed.
        EXPECT_FALSE(UiThread::settle(300ms));
        EXPECT_EQ(silent.requests.size(), 1u);
    }
    // The collector still has not answered, so this succeeds only if destroying the transport gave
    // back its share of the pending work.
    EXPECT_TRUE(UiThread::settle(1s));
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace host
