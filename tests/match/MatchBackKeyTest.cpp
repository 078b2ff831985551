#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/SceneNames.h"
#include "SingGamePlayerRig.h"

using namespace screen_test;

namespace {

void PressBack(TestApp& t) {
    Input::Of(t.app()).PressBack();
    t.Step();
}

}  // namespace

// Escape opens the match settings (which say the match is paused) and closes them; with "Leave
// the match?" up it only takes the question away; on the end card it presses the card's button.
TEST(MatchBackKey, OpensAndClosesTheSettingsStaysFromTheLeaveQuestionAndLeavesFromTheEndCard) {
    TestApp t;
    MakeAudio(t.app());
    SingGamePlayer* screen = MakeScreen(t.app());
    ASSERT_NE(screen, nullptr);
    t.Step();
    GameObject& settings = Ui(*screen, std::string(kSafeArea) + "Panel_Settings");
    ASSERT_FALSE(settings.activeSelf());
    PressBack(t);
    EXPECT_TRUE(settings.activeSelf());
    PressBack(t);
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_EQ(PlayedVolumes("ButtonClick").size(), 2u);  // as the buttons themselves sound

    PressBack(t);
    ASSERT_TRUE(settings.activeSelf());
    EXPECT_EQ(settings.transform().Find("Card/Face/Text_Paused")->gameObject().GetComponent<Text>()->text,
              "The match is paused");
    settings.transform().Find("Card/Face/BTN_Leave")->gameObject().GetComponent<Button>()->Press();
    GameObject& confirm = Ui(*screen, std::string(kSafeArea) + "Panel_LeaveQuestion");
    ASSERT_TRUE(confirm.ActiveInHierarchy());
    EXPECT_FALSE(settings.activeSelf()) << "the question stands alone";
    PressBack(t);
    EXPECT_FALSE(confirm.activeSelf());
    EXPECT_TRUE(settings.activeSelf()) << "one step back: the settings again";
    PressBack(t);
    EXPECT_FALSE(settings.activeSelf());

    t->Scenes().Register(SceneNames::kLobby, [](App& app) { app.CreateObject("FakeMenu"); });
    screen->OnGameEnds(0);
    PressBack(t);
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_EQ(t->time.timeScale, 1.0f) << "as BACK TO MENU does";
    ASSERT_TRUE(t->RunUntil([&] { return t->Find("FakeMenu") != nullptr; }, 20, kFixedStep));
}

TEST(MatchBackKey, LeavingMidMatchUnfreezesTimeAndGoesToTheMenu) {
    TestApp t;
    MakeAudio(t.app());
    t->Scenes().Register(SceneNames::kLobby, [](App& app) { app.CreateObject("FakeMenu"); });
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    PressBack(t);
    t->time.timeScale = 0.5f;  // whatever it was, leaving restores it
    Transform& panel = Ui(*screen, std::string(kSafeArea) + "Panel_Settings").transform();
    panel.Find("Card/Face/BTN_Leave")->gameObject().GetComponent<Button>()->Press();
    t.Step();
    EXPECT_EQ(t->time.timeScale, 0.0f) << "the first press only asks, with the match held";
    Transform& question = Ui(*screen, std::string(kSafeArea) + "Panel_LeaveQuestion").transform();
    EXPECT_EQ(question.Find("Card/Face/Header")->gameObject().GetComponent<Text>()->text, "Leave the match?");
    question.Find("Card/Face/BTN_LeaveMatch")->gameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(t->time.timeScale, 1.0f);
    ASSERT_TRUE(t->RunUntil([&] { return t->Find("FakeMenu") != nullptr; }, 20, kFixedStep));
}
