// The human's turn clock on the turn object from its template, in game time, with the text and
// the ticking sound checked through the recording audio backend.
#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "model/HostingScreen.h"
#include "hosting/PluginController.h"

using namespace shot_test;

namespace {

struct Clock {
    PlayerRig rig;
    Text* text;
    float startedAt;
    float endedAt = -1;
    int ends = 0;
    Subscription onEnd;

    explicit Clock(TestApp& t) : rig(t, /*withBoard=*/false), startedAt(t->time.time) {
        text = rig.root->transform().Find("Canvas/Panel_SafeArea/Timer")->gameObject().GetComponent<Text>();
        onEnd = SinPlayerSetup::S(App::Current()).OnTimeEnds.Subscribe([this, &t] {
            ++ends;
            endedAt = t->time.time;
        });
    }
    // Runs frames until `secondsLeft` would be on the clock.
    void RunUntilLeft(TestApp& t, float secondsLeft) {
        while (t->time.time - startedAt < SinPlayerSetup::kTurnSeconds - secondsLeft) t.Step();
    }
};

int TimerStops() {
    int n = 0;
    for (const AudioRecord& r : Records("Timer")) n += r.kind == AudioRecordKind::Stop;
    return n;
}

}  // namespace

TEST(SinPlayerSetup, CountsDownTwentyFiveSecondsAndWarnsForTheLastTen) {
    TestApp t;
    Clock c(t);
    EXPECT_EQ(c.text->text, "25");
    c.RunUntilLeft(t, 10.02f);
    EXPECT_EQ(c.text->text, "10");
    EXPECT_EQ(c.text->color, Color::White());
    EXPECT_EQ(Plays("Timer"), 0);
    c.RunUntilLeft(t, 9.99f);
    EXPECT_EQ(c.text->color, Color::Red());
    EXPECT_EQ(Plays("Timer"), 1);
    c.RunUntilLeft(t, 1.0f);
    EXPECT_EQ(Plays("Timer"), 1) << "the warning is given once";
    EXPECT_EQ(c.ends, 0);
    t.Seconds(1.1f);
    ASSERT_EQ(c.ends, 1);
    EXPECT_NEAR(c.endedAt - c.startedAt, 25.0f, 0.05f);
    EXPECT_EQ(c.text->text, "0");
    EXPECT_EQ(TimerStops(), 1);
    EXPECT_EQ(c.rig.Count("OnTimerEnds"), 1) << "the striker turns the expiry into the turn's end";
    t.Seconds(2);
    EXPECT_EQ(c.ends, 1);
}

TEST(SinPlayerSetup, StrikeWithTwelveSecondsLeftEndsTheCountSilently) {
    TestApp t;
    Clock c(t);
    c.RunUntilLeft(t, 12.0f);
    c.rig.Release({0, 0, 0.2f});
    t.Seconds(20);
    EXPECT_EQ(c.ends, 0);
    EXPECT_EQ(c.text->text, "12");
    EXPECT_EQ(c.text->color, Color::White());
    EXPECT_EQ(Plays("Timer"), 0);
}

TEST(SinPlayerSetup, StrikeInTheLastTenKeepsTheRedTextAndStopsTheTicking) {
    TestApp t;
    Clock c(t);
    c.RunUntilLeft(t, 5.0f);
    ASSERT_EQ(Plays("Timer"), 1);
    ASSERT_EQ(TimerStops(), 0);
    c.rig.Release({0, 0, 0.2f});
    EXPECT_EQ(TimerStops(), 1) << "stopped by the strike itself";
    t.Seconds(10);
    EXPECT_EQ(c.ends, 0);
    EXPECT_EQ(c.text->text, "5");
    EXPECT_EQ(c.text->color, Color::Red());
    EXPECT_EQ(TimerStops(), 1);
}

TEST(SinPlayerSetup, AimingLineShownOnlyInEasyModeAndHiddenAtTheStrike) {
    for (bool easy : {true, false}) {
        TestApp t;
        HostingScreen::S(App::Current()).showProjectile = easy;
        PlayerRig rig(t, false);
        t.Step();
        EXPECT_EQ(rig.line->activeSelf(), easy) << "easy " << easy;
        EXPECT_EQ(rig.trajectory->enabled(), easy) << "easy " << easy;
        rig.Release({0, 0, 0.2f});
        EXPECT_FALSE(rig.line->activeSelf());
        EXPECT_FALSE(rig.trajectory->enabled());
    }
}

TEST(SinPlayerSetup, ControlPanelFitsTheSafeAreaAndEndsAtSeventyPercent) {
    TestApp t;
    Input::Of(App::Current()).SetScreenSize(2400, 1080);
    Input::Of(App::Current()).SetSafeArea({80, 30, 2240, 1000});
    PlayerRig rig(t, false);
    t.Step();
    auto* panel = rig.root->transform().Find("Canvas/Panel_SafeArea")->gameObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(panel->anchorMin.x, 80.0f / 2400);
    EXPECT_FLOAT_EQ(panel->anchorMin.y, 30.0f / 1080);
    EXPECT_FLOAT_EQ(panel->anchorMax.x, 0.7f);
    EXPECT_FLOAT_EQ(panel->anchorMax.y, 1030.0f / 1080);
}
