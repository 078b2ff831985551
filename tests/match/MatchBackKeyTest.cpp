#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "scenes/SceneNames.h"
#include "SingGamePlayerRig.h"

using namespace screen_test;

namespace {

void PressBack(TestApp& t) {
    Input::Of(t.app()).PressBack();
    t.Step();
}

}  // namespace

TEST(MatchBackKey, OpensAndClosesTheMatchSettingsButNotOverTheEndDialog) {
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

    screen->OnGameEnds(0);
    PressBack(t);
    EXPECT_FALSE(settings.activeSelf());
}

TEST(MatchBackKey, LeavingMidMatchUnfreezesTimeAndGoesToTheMenu) {
    TestApp t;
    MakeAudio(t.app());
    t->Scenes().Register(SceneNames::kLobby, [](App& app) { app.CreateObject("FakeMenu"); });
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    PressBack(t);
    t->time.timeScale = 0.5f;  // whatever it was, leaving restores it
    auto* leave = Ui(*screen, std::string(kSafeArea) + "Panel_Settings").transform().Find("Card/Face/BTN_Leave");
    ASSERT_NE(leave, nullptr);
    leave->gameObject().GetComponent<Button>()->Press();
    EXPECT_EQ(t->time.timeScale, 1.0f);
    ASSERT_TRUE(t->RunUntil([&] { return t->Find("FakeMenu") != nullptr; }, 20, kFixedStep));
}
