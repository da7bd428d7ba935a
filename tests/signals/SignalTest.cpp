/*
 * Checks how a Signal calls its subscribers, above all when they change the signal from inside a
 * dispatch. A removal counts at once, even for subscribers still waiting their turn, while an
 * addition counts from the next dispatch. The callbacks note their calls in local variables, which
 * are compared after the dispatch returns.
 */
#include "signals/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SignalTest, DispatchesToEverySubscriberInOrderWithTheArguments) {
    signals::Signal<int, std::string> signal;
    std::vector<std::string> calls;
    signal.subscribe(
        [&](int n, std::string s) { calls.push_back(std::string("a").append(std::to_string(n)).append(s)); });
    signal.subscribe(
        [&](int n, std::string s) { calls.push_back(std::string("b").append(std::to_string(n)).append(s)); });
    signal.dispatch(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(SignalTest, SubscriberThatUnsubscribesItselfDuringDispatchIsNotCalledAgain) {
    signals::Signal<> signal;
    int selfRemoving = 0, other = 0;
    signals::SubscriptionId id = 0;
    // The callback captures id by reference; it is assigned when subscribe returns, before any
    // dispatch can read it.
    id = signal.subscribe([&] {
        ++selfRemoving;
        signal.unsubscribe(id);
    });
    signal.subscribe([&] { ++other; });

    signal.dispatch();
    signal.dispatch();

    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(other, 2);  // the one after it still hears both dispatches
    EXPECT_EQ(signal.subscriberCount(), 1u);
}

TEST(SignalTest, SubscriberRemovedByAnEarlierOneIsNotCalledInTheSameDispatch) {
    signals::Signal<> signal;
    int later = 0;
    signals::SubscriptionId laterId = 0;
    // laterId is still 0 here but is set by the time the signal dispatches.
    signal.subscribe([&] { signal.unsubscribe(laterId); });
    laterId = signal.subscribe([&] { ++later; });
    signal.dispatch();
    EXPECT_EQ(later, 0);
}

TEST(SignalTest, SubscriberAddedDuringDispatchIsFirstCalledAtTheNext) {
    signals::Signal<> signal;
    int added = 0;
    bool subscribed = false;
    signal.subscribe([&] {
        // Without this guard the second dispatch would add another subscriber.
        if (subscribed) return;
        subscribed = true;
        signal.subscribe([&] { ++added; });
    });
    signal.dispatch();
    EXPECT_EQ(added, 0);
    signal.dispatch();
    EXPECT_EQ(added, 1);
}

TEST(SignalTest, SubscribeOnceIsCalledOnceEvenWhenItDispatchesAgain) {
    signals::Signal<int> signal;
    std::vector<int> seen;
    // The subscription is gone before its callback runs, so the nested dispatch finds nobody to
    // call.
    signal.subscribeOnce([&](int n) {
        seen.push_back(n);
        if (n == 1) signal.dispatch(2);  // a nested dispatch must not call it a second time
    });
    signal.dispatch(1);
    signal.dispatch(3);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(signal.subscriberCount(), 0u);
}

TEST(SignalTest, UnsubscribeAllDuringDispatchStopsTheRest) {
    signals::Signal<> signal;
    int second = 0;
    signal.subscribe([&] { signal.unsubscribeAll(); });
    signal.subscribe([&] { ++second; });
    signal.dispatch();
    EXPECT_EQ(second, 0);
    // The count is already 0 after the dispatch, so nothing is left over for a later one.
    EXPECT_EQ(signal.subscriberCount(), 0u);
}

TEST(SignalTest, UnsubscribingAnUnknownIdChangesNothing) {
    signals::Signal<> signal;
    auto id = signal.subscribe([] {});
    // An id that was never handed out and one already removed are both ignored.
    signal.unsubscribe(id + 100);
    signal.unsubscribe(id);
    signal.unsubscribe(id);
    EXPECT_EQ(signal.subscriberCount(), 0u);
}

// A dialog's owner releases the dialog from its onClose subscriber: the signal dies mid-dispatch.
TEST(SignalTest, SubscriberMayDestroyTheSignalItIsCalledFrom) {
    auto signal = std::make_unique<signals::Signal<>>();
    int after = 0;
    // Destroys the signal while its dispatch is still running. The dispatch must then return
    // without touching the signal and without calling the remaining subscriber.
    signal->subscribeOnce([&] { signal.reset(); });
    signal->subscribe([&] { ++after; });
    signal->dispatch();
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(after, 0);
}

}  // namespace
