#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Animator.h"
#include "support/TestApp.h"

namespace {

using Mode = AnimatorConditionMode;

// The menu's graph: "AnimeInt" picks a panel from any state; "MainEnter" returns to the main one.
class MenuGraph : public ::testing::Test {
protected:
    TestApp app;
    Animator* animator = app->CreateObject("MainUi")->AddComponent<Animator>();
    std::vector<std::string> entered;

    void SetUp() override {
        animator->AddInteger("AnimeInt");
        animator->AddBool("MainEnter");
        for (const char* s : {"Start", "Main", "PlayerCount", "Back", "SignIn"}) animator->AddState(s);
        animator->AddTransition({"", "Main", {{"AnimeInt", Mode::Equals, 1}}});
        animator->AddTransition({"", "PlayerCount", {{"AnimeInt", Mode::Equals, 2}}});
        animator->AddTransition({"", "Back", {{"AnimeInt", Mode::Equals, 3}}});
        animator->AddTransition({"", "SignIn", {{"AnimeInt", Mode::Greater, 8}, {"MainEnter", Mode::IfNot}}});
        animator->AddTransition({"SignIn", "Main", {{"MainEnter", Mode::If}}});
        animator->onStateEnter.AddListener([this](const std::string& s) { entered.push_back(s); });
    }
};

TEST_F(MenuGraph, ParametersDriveTheStatesOncePerFrame) {
    app.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Start") << "the first state is the default";
    animator->SetInteger("AnimeInt", 2);
    EXPECT_EQ(animator->CurrentStateName(), "Start") << "transitions wait for the frame's evaluation";
    app.Step();
    EXPECT_EQ(animator->CurrentStateName(), "PlayerCount");
    app.Step(3);
    EXPECT_EQ(entered, (std::vector<std::string>{"Start", "PlayerCount"})) << "a state is not re-entered from itself";

    animator->SetInteger("AnimeInt", 9);
    app.Step();
    EXPECT_EQ(animator->CurrentStateName(), "SignIn");
    animator->SetBool("MainEnter", true);
    app.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Main");
    EXPECT_EQ(animator->GetInteger("AnimeInt"), 9);
    EXPECT_TRUE(animator->GetBool("MainEnter"));
}

TEST_F(MenuGraph, UnknownOrMistypedParametersAreRefusedWithAWarning) {
    animator->SetInteger("MainEnter", 1);
    animator->SetBool("AnimeInt", true);
    animator->SetInteger("HandMotion", 2);
    EXPECT_EQ(animator->GetInteger("HandMotion"), 0);
    EXPECT_FALSE(animator->GetBool("AnimeInt"));
    EXPECT_EQ(animator->GetInteger("AnimeInt"), 0);
    EXPECT_TRUE(app->LogSink().Contains("no integer parameter 'HandMotion'"));
    EXPECT_TRUE(app->LogSink().Contains("no bool parameter 'AnimeInt'"));
    animator->AddTransition({"Nowhere", "Main", {}});
    EXPECT_TRUE(app->LogSink().Contains("names a state it does not have"));
    animator->Play("Nowhere");
    EXPECT_TRUE(app->LogSink().Contains("no state 'Nowhere'"));
}

TEST(Animator, ExitTimesCountGameTimeAndAGraphThatLoopsTakesOneStepAFrame) {
    TestApp app;
    auto* hand = app->CreateObject("Hand")->AddComponent<Animator>();
    hand->AddInteger("HandMotion");
    for (const char* s : {"Rest", "Aim", "Strike", "Return"}) hand->AddState(s);
    hand->AddTransition({"", "Strike", {{"HandMotion", Mode::Equals, 2}}});
    hand->AddTransition({"Strike", "Return", {}, 0.49f});
    hand->AddTransition({"Return", "Rest", {}});
    hand->AddTransition({"Rest", "Return", {}});  // a loop with no guard at all
    app.Step();
    hand->SetInteger("HandMotion", 2);
    app.Step();
    ASSERT_EQ(hand->CurrentStateName(), "Strike");
    hand->SetInteger("HandMotion", 1);
    app->time.timeScale = 0;
    app.Step(100);
    EXPECT_EQ(hand->CurrentStateName(), "Strike") << "a frozen game holds the exit time";
    app->time.timeScale = 1;
    app.Step(24);  // 0.48 s
    EXPECT_EQ(hand->CurrentStateName(), "Strike");
    EXPECT_NEAR(hand->StateTime(), 0.48f, 1e-4f);
    app.Step();
    EXPECT_EQ(hand->CurrentStateName(), "Return");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        app.Step();
        seen.push_back(hand->CurrentStateName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Rest", "Return", "Rest", "Return"}))
        << "a loop without guards advances one state per frame";

    hand->SetEnabled(false);
    std::string before = hand->CurrentStateName();
    app.Step(3);
    EXPECT_EQ(hand->CurrentStateName(), before) << "a disabled animator stands still";
}

}  // namespace
