#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ClassEvent.h"
#include "support/RaisableFromOutside.h"

namespace {

class Doorbell {
public:
    ClassEvent<Doorbell, int> rung;
    void Ring(int times) const { rung.Raise(times); }
};

class Stranger;

}  // namespace

// The probe itself works: a plain event is raisable by whoever holds it.
static_assert(RaisableFromOutside<Event<int>, int>);
static_assert(!RaisableFromOutside<ClassEvent<Doorbell, int>, int>);
// Naming some other class as the owner does not make outsiders friends either.
static_assert(!RaisableFromOutside<ClassEvent<Stranger>>);

TEST(ClassEvent, OwnerRaisesToSubscribersInRegistrationOrder) {
    Doorbell bell;
    std::vector<int> calls;
    auto a = bell.rung.Subscribe([&](int n) { calls.push_back(n * 10 + 1); });
    {
        auto b = bell.rung.Subscribe([&](int n) { calls.push_back(n * 10 + 2); });
        EXPECT_EQ(bell.rung.SubscriberCount(), 2u);
        bell.Ring(1);
    }
    EXPECT_EQ(bell.rung.SubscriberCount(), 1u);
    bell.Ring(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
    a.Reset();
    EXPECT_FALSE(bell.rung.HasSubscribers());
    bell.Ring(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(ClassEvent, WithdrawingAndJoiningDuringTheOwnersRaiseIsSafe) {
    Doorbell bell;
    std::vector<std::string> calls;
    Subscription self, later, joined;
    self = bell.rung.Subscribe([&](int) {
        calls.push_back("self");
        self.Reset();   // the running callback withdraws itself
        later.Reset();  // and one that has not run yet
        joined = bell.rung.Subscribe([&](int) { calls.push_back("joined"); });
    });
    later = bell.rung.Subscribe([&](int) { calls.push_back("later"); });
    bell.Ring(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    bell.Ring(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "joined"}));
}

TEST(ClassEvent, SubscriptionMayOutliveTheOwner) {
    Subscription s;
    int calls = 0;
    {
        Doorbell bell;
        s = bell.rung.Subscribe([&](int) { ++calls; });
        bell.Ring(1);
    }
    s.Reset();
    EXPECT_EQ(calls, 1);
}
