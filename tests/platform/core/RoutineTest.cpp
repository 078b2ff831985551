#include <gtest/gtest.h>

#include <vector>

#include "platform/core/App.h"
#include "support/TestApp.h"

namespace {

class Runner : public Component {
public:
    std::vector<std::pair<int, float>> steps;  // (step, game time)

    Routine Waits() {
        steps.push_back({0, app().time.time});
        co_await NextFrame();
        steps.push_back({1, app().time.time});
        co_await WaitSeconds(0.5f);
        steps.push_back({2, app().time.time});
        co_await WaitUntil([this] { return flag; });
        steps.push_back({3, app().time.time});
    }
    bool flag = false;
};

}  // namespace

TEST(Routines, FirstStepRunsAtOnceThenWaitsInGameTime) {
    TestApp t;
    auto* r = t->CreateObject("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Waits());
    ASSERT_EQ(r->steps.size(), 1u);
    t.Step();
    ASSERT_EQ(r->steps.size(), 2u);
    float resumedAt = r->steps[1].second;
    t.Seconds(0.48f);
    EXPECT_EQ(r->steps.size(), 2u);
    t.Seconds(0.04f);
    ASSERT_EQ(r->steps.size(), 3u);
    EXPECT_GE(r->steps[2].second - resumedAt, 0.5f - 1e-4f);
    t.Step(5);
    EXPECT_EQ(r->steps.size(), 3u);
    r->flag = true;
    t.Step();
    EXPECT_EQ(r->steps.size(), 4u);
    EXPECT_EQ(t->Routines().RoutineCount(), 0u);
}

TEST(Routines, TimeScaleZeroHoldsRoutinesAndTimedCalls) {
    TestApp t;
    auto* r = t->CreateObject("r")->AddComponent<Runner>();
    int fired = 0;
    r->Invoke([&] { ++fired; }, 0.1f);
    r->StartCoroutine(r->Waits());
    t->time.timeScale = 0;
    t.Step(100);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(r->steps.size(), 1u);
    t->time.timeScale = 1;
    t.Seconds(0.12f);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(r->steps.size(), 2u);
}

TEST(Routines, EndWithTheirComponentAndWithDeactivation) {
    TestApp t;
    auto* o = t->CreateObject("r");
    auto* r = o->AddComponent<Runner>();
    int fired = 0;
    r->Invoke([&] { ++fired; }, 0.05f);
    r->StartCoroutine(r->Waits());
    o->SetActive(false);
    t.Step(10);
    o->SetActive(true);
    t.Step(10);
    EXPECT_EQ(r->steps.size(), 1u);
    EXPECT_EQ(fired, 0);

    auto* r2 = t->CreateObject("r2")->AddComponent<Runner>();
    r2->StartCoroutine(r2->Waits());
    t->Destroy(&r2->gameObject());
    t.Step(100);
    EXPECT_EQ(t->Routines().RoutineCount(), 0u);
}

TEST(Routines, TimedCallsRunInDueOrderAndCanBeCancelled) {
    TestApp t;
    auto* r = t->CreateObject("r")->AddComponent<Runner>();
    std::vector<int> order;
    r->Invoke([&] { order.push_back(2); }, 0.2f);
    r->Invoke([&] { order.push_back(1); }, 0.1f, "first");
    r->Invoke([&] { order.push_back(3); }, 0.2f, "cancelled");
    EXPECT_TRUE(r->IsInvoking("cancelled"));
    r->CancelInvoke("cancelled");
    EXPECT_FALSE(r->IsInvoking("cancelled"));
    t.Seconds(0.3f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Time, FixedStepsFollowGameTime) {
    TestApp t;
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = t->CreateObject("c")->AddComponent<Counter>();
    t->RunFrames(60, 1.0f / 60.0f);  // one real second
    EXPECT_NEAR(c->fixed, 50, 1);
    t->time.timeScale = 0.5f;
    c->fixed = 0;
    t->RunFrames(60, 1.0f / 60.0f);
    EXPECT_NEAR(c->fixed, 25, 1);
    t->time.timeScale = 0;
    c->fixed = 0;
    t->RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(c->fixed, 0);
}

TEST(Routines, ChainedShortWaitsDoNotDriftByAFrameEach) {
    TestApp t;
    struct Ticker : Component {
        int ticks = 0;
        Routine Run() {
            for (int i = 0; i < 13; ++i) {
                co_await WaitSeconds(0.1f);
                ++ticks;
            }
        }
    };
    auto* k = t->CreateObject("k")->AddComponent<Ticker>();
    k->StartCoroutine(k->Run());
    t.Step(65);  // 13 waits of 0.1 s are 65 frames of 0.02 s
    EXPECT_EQ(k->ticks, 13);
}
