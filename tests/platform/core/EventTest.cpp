#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

TEST(Event, CallsInRegistrationOrderAndWithdrawsWithItsSubscription) {
    Event<int> e;
    std::vector<int> calls;
    auto a = e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    {
        auto b = e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
        e.Raise(1);
    }
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
}

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
    Event<> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise();
}

TEST(Event, SubscribersChangingDuringRaiseAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription second, added;
    auto first = e.Subscribe([&] {
        calls.push_back("first");
        second.Reset();  // withdraw one that has not run yet
        added = e.Subscribe([&] { calls.push_back("added"); });
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    Subscription self;
    self = e.Subscribe([&] {
        calls.push_back("self");
        self.Reset();  // withdraw itself while running
    });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    calls.clear();
    e.Raise();
    // "first" replaces "added" before the old one's turn comes, and the new one joined mid-raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    first.Reset();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(Event, SubscriptionMayOutliveEvent) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    s.Reset();
    SUCCEED();
}
