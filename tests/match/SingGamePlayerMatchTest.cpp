// The match screen in its place: over the human's controls on the board, and in the real
// single-player scene, left for the menu and entered again.
#include <gtest/gtest.h>

#include "SingGamePlayerRig.h"
#include "match/SinGameManeger.h"
#include "model/HostingPanels.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "scenes/BoardBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/PlayerTemplate.h"
#include "scenes/SceneNames.h"
#include "shot/SinDiskMove.h"
#include "shot/SinPlayerSetup.h"

using namespace screen_test;

namespace {

// Where a finger going down at `at` lands, by the real event system.
GameObject* PressTargetAt(TestApp& t, Vec2 at) {
    Input::Of(t.app()).TouchDown(at);
    t.Step();
    GameObject* target = EventSystem::Of(t.app()).PressTarget(0);
    Input::Of(t.app()).TouchUp();
    t.Step();
    return target;
}

// The centre and the four corners, a few pixels in.
std::vector<Vec2> SamplePoints(const Rect& r) {
    const float in = 3;
    return {r.center(), {r.xMin() + in, r.yMin() + in}, {r.xMax() - in, r.yMin() + in},
            {r.xMin() + in, r.yMax() - in}, {r.xMax() - in, r.yMax() - in}};
}

// The menu scene of these tests: a marker that says it is there.
void FakeLobby(App& app) { app.CreateObject("FakeMenu"); }

// The persistent front end's unloading curtain, which the screen raises on the way out.
GameObject* FrontEndCurtain(App& app) {
    GameObject* root = app.CreateObject("PluginController");
    root->tag = HostingPanels::kTag;
    app.DontDestroyOnLoad(root);
    GameObject* parent = root;
    for (const char* name : {"Canvas", "Panel_SafeArea", "Panel_UnLoadingScreen"}) {
        GameObject* o = app.CreateObject(name);
        o->transform().SetParent(&parent->transform(), false);
        parent = o;
    }
    parent->SetActive(false);
    return parent;
}

SingGamePlayer* EnterMatch(TestApp& t) {
    t->Scenes().LoadScene(SceneNames::kSinglePlayer);
    SingGamePlayer* screen = nullptr;
    t->RunUntil(
        [&] {
            screen = t->FindObjectOfType<SingGamePlayer>();
            return screen != nullptr;
        },
        100, kFixedStep);
    return screen;
}

}  // namespace

TEST(SingGamePlayerOnTheBoard, PressesOnTheTurnControlsReachThemUntilAPanelIsOpen) {
    const Vec2 screens[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}};
    for (Vec2 size : screens) {
        SCOPED_TRACE(std::to_string(int(size.x)) + " x " + std::to_string(int(size.y)));
        TestApp t;
        Input::Of(t.app()).SetScreenSize(int(size.x), int(size.y));
        MakeAudio(t.app());
        BoardBuilder::Build(t.app());
        PlayerTemplate::Register(t->TemplatesRegistry());
        GameObject* player = t->TemplatesRegistry().Instantiate(PlayerTemplate::kPlayer);
        SingGamePlayer* screen = MakeScreen(t.app());
        t.Step();
        std::vector<PointerHandler*> controls = player->GetComponentsInChildren<PointerHandler>();
        ASSERT_GE(controls.size(), 3u);
        for (PointerHandler* c : controls)
            for (Vec2 p : SamplePoints(c->gameObject().GetComponent<RectTransform>()->ScreenRect()))
                EXPECT_EQ(PressTargetAt(t, p), &c->gameObject())
                    << c->gameObject().name << " at " << p.x << ", " << p.y;

        Ui(*screen, std::string(kSafeArea) + "Panel_Settings").SetActive(true);
        for (PointerHandler* c : controls)
            EXPECT_NE(PressTargetAt(t, Centre(c->gameObject())), &c->gameObject())
                << "an open panel shields " << c->gameObject().name;
    }
}

TEST(SingGamePlayerInTheScene, EveryMatchEndsOnItsOwnPanelAndLeavesForTheMenu) {
    TestApp t;
    MakeAudio(t.app());
    GameContent::RegisterAll(t.app());
    t->Scenes().Register(SceneNames::kLobby, FakeLobby);
    GameObject* curtain = FrontEndCurtain(t.app());

    struct Match {
        int winner;
        const char* message;
    };
    const Match matches[] = {{1, "You Lost"}, {0, "You Won"}};
    size_t round = 0;
    for (const Match& m : matches) {
        SCOPED_TRACE("match " + std::to_string(++round));
        curtain->SetActive(false);
        SingGamePlayer* screen = EnterMatch(t);
        ASSERT_NE(screen, nullptr) << "the board set-up brings in the screen";
        ASSERT_EQ(t->FindObjectsOfType<SingGamePlayer>().size(), 1u);
        GameObject& dialog = *screen->dialogePanel;
        EXPECT_FALSE(dialog.activeSelf());

        t->FindObjectOfType<SinGameManeger>()->GameEnd(m.winner);
        EXPECT_EQ(t->time.timeScale, 0.0f);
        EXPECT_TRUE(dialog.ActiveInHierarchy());
        EXPECT_TRUE(screen->gameEndImage->ActiveInHierarchy());
        EXPECT_EQ(screen->gameEndWinner->text, m.message);
        // One sound per ending: the screen of an earlier match no longer listens.
        EXPECT_EQ(PlayedVolumes("DialogButtons").size(), round);

        Tap(t, Centre(dialog.transform().Find("Card/Face/BTN_Yes")->gameObject()));
        EXPECT_EQ(t->time.timeScale, 1.0f);
        EXPECT_TRUE(curtain->activeSelf());
        ASSERT_TRUE(t->RunUntil([&] { return t->Scenes().ActiveSceneName() == SceneNames::kLobby; }, 20, kFixedStep));
        EXPECT_NE(t->Find("FakeMenu"), nullptr);
        EXPECT_EQ(t->FindObjectOfType<SingGamePlayer>(), nullptr);
    }
}

// Escape opens the match's settings and holds everything still, the human's countdown and the
// computer's turn alike, until they close again.
TEST(SingGamePlayerInTheScene, TheSettingsPauseTheCountdownAndTheComputer) {
    TestApp t;
    MakeAudio(t.app());
    GameContent::RegisterAll(t.app());
    SingGamePlayer* screen = EnterMatch(t);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(t->RunUntil([&] { return t->FindObjectOfType<SinDiskMove>() != nullptr; }, 600, kFixedStep));
    int turns = 0;
    Subscription counted = SinGameManeger::S(t.app()).OnNewTurn.Subscribe([&](int) { ++turns; });
    GameObject& settings = Ui(*screen, std::string(kSafeArea) + "Panel_Settings");
    auto* setup = t->FindObjectOfType<SinPlayerSetup>();
    ASSERT_TRUE(setup && setup->timerTxt);
    const auto secondsOf = [](float s) { return static_cast<int>(s / kFixedStep); };

    t.Step(secondsOf(2));
    Input::Of(t.app()).PressBack();
    t.Step();
    ASSERT_TRUE(settings.activeSelf());
    EXPECT_EQ(t->time.timeScale, 0.0f);
    const std::string shown = setup->timerTxt->text;
    t.Step(secondsOf(30));
    EXPECT_EQ(setup->timerTxt->text, shown) << "the countdown waits";
    EXPECT_EQ(turns, 0) << "the turn does not run out while paused";
    Input::Of(t.app()).PressBack();
    t.Step();
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_EQ(t->time.timeScale, 1.0f);
    t.Step(secondsOf(3));
    EXPECT_NE(setup->timerTxt->text, shown) << "and runs on once the settings close";

    // The human's time runs out; pause the computer's turn as it begins.
    ASSERT_TRUE(t->RunUntil([&] { return turns == 1; }, secondsOf(30), kFixedStep));
    ASSERT_EQ(t->FindObjectOfType<SinGameManeger>()->State().index, 1);
    Input::Of(t.app()).PressBack();
    t.Step();
    ASSERT_TRUE(settings.activeSelf());
    t.Step(secondsOf(40));
    EXPECT_EQ(turns, 1) << "the computer waits too";
    Input::Of(t.app()).PressBack();
    EXPECT_TRUE(t->RunUntil([&] { return turns == 2; }, secondsOf(40), kFixedStep)) << "and plays once resumed";
}
