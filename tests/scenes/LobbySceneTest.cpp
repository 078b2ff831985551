#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "frontend/AdsController.h"
#include "model/HostingPanels.h"
#include "model/HostingScreen.h"
#include "model/PlayerName.h"
#include "frontend/AudioManeger.h"
#include "frontend/HowToPlayVideo.h"
#include "frontend/MainMenu.h"
#include "frontend/Settings.h"
#include "hosting/ChatWindow.h"
#include "hosting/JoinLobbyMenu.h"
#include "model/PlayerName.h"
#include "hosting/PluginController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Preferences.h"
#include "platform/core/QuitRequest.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneNames.h"
#include "shot/SingleCam.h"
#include "support/TestApp.h"
#include "support/ClassEventTestAccess.h"

namespace {

// The cast to a reference throws std::bad_cast if the App runs on another audio backend, so a
// wrong setup ends the test instead of reading no sounds.
NullAudioBackend& Backend() { return dynamic_cast<NullAudioBackend&>(AudioDevice::Of(App::Current()).Backend()); }

class LobbySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        t->Scenes().Register(SceneNames::kLobby, LobbyScene::Build);
        t->Scenes().Register(SceneNames::kSinglePlayer, [](App& app) { app.CreateObject("Board"); });
    }
    // A returning player unless told otherwise: the name panel would cover the menu.
    void Open(bool named = true) {
        // Both keys are written before the scene loads, so that the menu finds them when it
        // starts.
        if (named) {
            t->Prefs().SetString("Name", "Tester");
            t->Prefs().SetInt("setUp", 1);
        }
        // The two frames let the load take effect and the new objects start before a test looks at
        // them.
        t->Scenes().LoadScene(SceneNames::kLobby);
        t.Step(2);
    }

    GameObject* Menu(const std::string& path) { return Under("MainUi", "Panel_SafeArea/" + path); }
    GameObject* Hosting(const std::string& path) { return Under(HostingPanels::kTag, std::string(HostingPanels::kSafeArea) + "/" + path); }
    GameObject* Under(const std::string& root, const std::string& path) {
        GameObject* r = t->Find(root);
        if (!r) return nullptr;
        Transform* found = r->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    static bool Shown(GameObject* o) { return o && o->ActiveInHierarchy(); }
    Animator& MenuAnimator() { return *t->Find("MainUi")->GetComponent<Animator>(); }

    // Press and release fall in separate frames, so the UI sees a finger go down and then come up.
    // One tap therefore costs two frames of game time.
    void Tap(Vec2 at) {
        Input::Of(t.app()).TouchDown(at);
        t.Step();
        Input::Of(t.app()).TouchUp();
        t.Step();
    }
    void Click(GameObject* o) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on without the
        // tap.
        ASSERT_NE(o, nullptr);
        // The tap goes through the input at the object's centre, not straight to its button, so a
        // panel lying over it would take the tap.
        Tap(o->GetComponent<RectTransform>()->ScreenRect().center());
    }
    // The tap gives the field the keyboard first. The text may hold control characters: '\b'
    // deletes the last character and '\n' is the return key.
    void Type(GameObject* field, const std::string& text) {
        Click(field);
        Input::Of(t.app()).TypeText(text);
        t.Step();
    }
    void Back() {
        Input::Of(t.app()).PressBack();
        t.Step();
    }
    // Returns copies in the order played, so the list stays usable after the backend's records are
    // cleared.
    std::vector<AudioRecord> Plays(const std::string& clip) {
        std::vector<AudioRecord> out;
        for (const AudioRecord& r : Backend().Records())
            if (r.kind == AudioRecordKind::Play && r.clipName == clip) out.push_back(r);
        return out;
    }

    TestApp t;
};

}  // namespace

TEST_F(LobbySceneTest, TheMenuMovesBetweenItsPanelsAndOffersTheOnlineChoices) {
    Open();
    EXPECT_TRUE(Shown(Menu("Panel_Start")));
    EXPECT_FALSE(Shown(Menu("Panel_Main")));
    EXPECT_FALSE(Shown(Menu("Panel_SetName")));
    Click(Menu("Panel_Start/BTN_Play"));
    // The click has run two frames already; the animator gets one more before its state is read.
    t.Step();
    EXPECT_EQ(MenuAnimator().CurrentStateName(), LobbyScene::kChooseMode);
    EXPECT_FALSE(Shown(Menu("Panel_Start")));
    EXPECT_TRUE(Shown(Menu("Panel_Main")));
    t.Seconds(0.5f);  // the panel slides in
    Click(Menu("Panel_Main/Card_Friends/Face/BTN_Online"));
    t.Step();
    EXPECT_EQ(MenuAnimator().CurrentStateName(), LobbyScene::kSubMenu);
    // Visible is not enough: each of the three choices must also accept a press.
    for (const char* path : {"Card/Face/BTN_Host2", "Card/Face/BTN_Host4", "Card/Face/Panel_RoomId/BTN_Join"}) {
        GameObject* b = Menu(std::string("Panel_PlayerCount/") + path);
        ASSERT_TRUE(Shown(b)) << path;
        EXPECT_TRUE(b->GetComponent<Button>()->interactable) << path;
    }
    // The room ID prompt types itself in.
    t.Seconds(1.5f);
    // All 13 characters of the prompt must stand by now; a slower typing speed would need a longer
    // wait above.
    auto* prompt = Menu("Panel_PlayerCount/Card/Face/Panel_RoomId/Text_Prompt")->GetComponent<Text>();
    EXPECT_EQ(prompt->text, "Enter Room ID");
    Click(Menu("Panel_PlayerCount/BTN_Back"));
    t.Step();
    // AnimeInt is 3 after each step back from the friends' page, whether by this button, by the
    // back key or because a room stopped.
    EXPECT_EQ(MenuAnimator().GetInteger("AnimeInt"), 3);
    EXPECT_TRUE(Shown(Menu("Panel_Main")));
    EXPECT_FALSE(Shown(Menu("Panel_PlayerCount")));
    EXPECT_FALSE(Plays("PanelEnter").empty());
}

// The join button leaves the menu for the search for the room: no choice of modes shows under
// "Looking for the room...", and a room ID that leads nowhere brings back the panel it was typed on.
TEST_F(LobbySceneTest, TheSearchForARoomShowsOverNoMenuPanel) {
    Open();
    Click(Menu("Panel_Start/BTN_Play"));
    t.Seconds(0.5f);
    Click(Menu("Panel_Main/Card_Friends/Face/BTN_Online"));
    t.Seconds(0.5f);
    // A port that takes the connection and never says a word: the search goes on.
    asio::io_context io;
    asio::ip::tcp::acceptor silent(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    Type(Menu("Panel_PlayerCount/Card/Face/Panel_RoomId/InputField_RoomId"),
         "127.0.0.1:" + std::to_string(silent.local_endpoint().port()));
    Click(Menu("Panel_PlayerCount/Card/Face/Panel_RoomId/BTN_Join"));
    t.Seconds(JoinLobbyMenu::kJoinDelay + 0.2f);
    ASSERT_TRUE(Shown(Hosting(HostingPanels::Name(HostingPanels::kLobbySearch))));
    EXPECT_EQ(MenuAnimator().CurrentStateName(), LobbyScene::kJoining);
    for (const char* panel : {"Panel_Start", "Panel_Main", "Panel_PlayerCount"})
        EXPECT_FALSE(Shown(Menu(panel))) << panel;

    JoinLobbyMenu* join = t->FindObjectOfType<JoinLobbyMenu>();
    ASSERT_NE(join, nullptr);
    join->WrongIp();
    t.Step(2);
    EXPECT_FALSE(Shown(Hosting(HostingPanels::Name(HostingPanels::kLobbySearch))));
    EXPECT_TRUE(Shown(Menu("Panel_PlayerCount")));
    EXPECT_FALSE(Shown(Menu("Panel_Main")));
}

// Everyone who shows or watches a panel of the hosting screen finds it by the paths of one header:
// each of them must lead to an object of the built scene, and the screen's own fields must hold
// the objects at those paths.
TEST_F(LobbySceneTest, EveryHostingPanelPathLeadsToAnObjectOfTheBuiltScreen) {
    Open();
    GameObject* root = t->FindWithTag(HostingPanels::kTag);
    ASSERT_NE(root, nullptr);
    auto at = [&](const char* path) -> GameObject* {
        Transform* found = root->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    };
    for (const char* path : HostingPanels::kAll) {
        GameObject* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(o->name, HostingPanels::Name(path)) << path;
    }
    for (const char* button : {HostingPanels::kSettingsButton, HostingPanels::kCloseSettings,
                               HostingPanels::kInvalidRoomIdOk, HostingPanels::kHostLeavingOk,
                               HostingPanels::kRoomIdDialogClose})
        EXPECT_NE(at(button)->GetComponent<Button>(), nullptr) << button;
    EXPECT_NE(at(HostingPanels::kLoadingSlider)->GetComponent<Slider>(), nullptr);

    PluginController* screen = root->GetComponent<PluginController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->dialogeImages.size(), HostingPanels::kDialogImages.size());
    for (std::size_t i = 0; i < screen->dialogeImages.size(); ++i)
        EXPECT_EQ(screen->dialogeImages[i].Get(), at(HostingPanels::kDialogImages[i])) << i;
    EXPECT_EQ(screen->roomIdDialogPanel.Get(), at(HostingPanels::kRoomIdDialog));
    EXPECT_EQ(screen->loadingScreen.Get(), at(HostingPanels::kLoadingScreen));
    EXPECT_EQ(screen->unLoadingScreen.Get(), at(HostingPanels::kUnLoadingScreen));
    EXPECT_EQ(screen->lobbySearchPanel.Get(), at(HostingPanels::kLobbySearch));
    EXPECT_EQ(screen->waitPanel.Get(), at(HostingPanels::kWaitForPlayers));
    EXPECT_EQ(screen->dialogPanel.Get(), at(HostingPanels::kInvalidRoomId));
    EXPECT_EQ(screen->videoPanel.Get(), at(HostingPanels::kVideo));
    EXPECT_EQ(screen->videoEndPanel.Get(), at(HostingPanels::kVideoEnd));
}

TEST_F(LobbySceneTest, AFirstRunAsksForANameUntilOneIsStored) {
    Open(false);
    EXPECT_TRUE(Shown(Menu("Panel_SetName")));
    GameObject* field = Menu("Panel_SetName/Card/Face/InputField_Name");
    GameObject* confirm = Menu("Panel_SetName/Card/Face/BTN_Confirm");
    // Two characters are too few, so the confirm button stays hidden.
    Type(field, "Al");
    EXPECT_FALSE(Shown(confirm));

    // Not stored yet: the menu asks again when it comes back.
    t->Scenes().LoadScene(SceneNames::kLobby);
    t.Step(2);
    EXPECT_TRUE(Shown(Menu("Panel_SetName")));
    // The reload built a new menu, so both pointers must be fetched again; the old ones belong to
    // destroyed objects.
    field = Menu("Panel_SetName/Card/Face/InputField_Name");
    confirm = Menu("Panel_SetName/Card/Face/BTN_Confirm");
    // The spaces count towards the length: " Al " has four characters and brings up the button,
    // though the same two letters alone did not. The name is stored with its spaces.
    Type(field, " Al ");
    ASSERT_TRUE(Shown(confirm));
    Click(confirm);
    EXPECT_EQ(t->Prefs().GetString("Name"), " Al ");
    EXPECT_EQ(t->Prefs().GetInt("setUp"), 1);
    EXPECT_FALSE(Shown(Menu("Panel_SetName")));

    // A third load proves that the stored name, and not the closed panel, keeps the question away.
    t->Scenes().LoadScene(SceneNames::kLobby);
    t.Step(2);
    EXPECT_FALSE(Shown(Menu("Panel_SetName")));
}

// The back key goes one step back everywhere: an open panel closes first, the film before the
// settings it was opened from, the friends' page goes back to the choice of game and that to the
// start; only the bare start panel closes the game.
TEST_F(LobbySceneTest, TheNamePanelsStateTheOneNameRuleAndTheirFieldsHoldItsLongest) {
    Open(false);
    struct Panel {
        bool onMenu;  // else on the hosting screen
        const char* text;
        const char* field;
    };
    const Panel panels[] = {
        {true, "Panel_SetName/Card/Face/Body", "Panel_SetName/Card/Face/InputField_Name/Field"},
        {false, "Panel_Settings/Card/Face/NameLabel", "Panel_Settings/Card/Face/InputField_Name/Field"},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.text);
        GameObject* text = p.onMenu ? Menu(p.text) : Hosting(p.text);
        GameObject* field = p.onMenu ? Menu(p.field) : Hosting(p.field);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_NE(text->GetComponent<Text>()->text.find(PlayerName::Limits()), std::string::npos);
        EXPECT_EQ(field->GetComponent<InputField>()->characterLimit, PlayerName::kLongestAccepted);
    }
    EXPECT_EQ(PlayerName::Limits(), "3 to 16 characters");
}

// The back key goes one step back everywhere: an open panel closes first, the film before the
// settings it was opened from, the friends' page goes back to the choice of game and that to the
// start; only the bare start panel closes the game.
TEST_F(LobbySceneTest, TheBackKeyGoesOneStepBackAndQuitsOnlyFromTheBareStartPanel) {
    Open();
    Click(Menu("Panel_Start/BTN_Play"));
    t.Step();
    Click(Menu("Panel_Main/Card_Friends/Face/BTN_Online"));
    t.Step();
    ASSERT_TRUE(Shown(Menu("Panel_PlayerCount")));
    Back();
    t.Step();
    EXPECT_EQ(MenuAnimator().GetInteger("AnimeInt"), 3);
    EXPECT_EQ(MenuAnimator().CurrentStateName(), LobbyScene::kBackToMain);
    EXPECT_TRUE(Shown(Menu("Panel_Main")));
    Back();
    t.Step();
    EXPECT_TRUE(Shown(Menu("Panel_Start"))) << "the choice of game goes back to the start";
    EXPECT_FALSE(Shown(Menu("Panel_Main")));

    // The settings and the film belong to the hosting screen's own canvas, so the menu stays at
    // its start panel beneath them.
    Click(Hosting("BTN_Settings"));
    Click(Hosting("Panel_Settings/Card/Face/BTN_Training"));
    ASSERT_TRUE(Shown(Hosting("Panel_Video")));
    Back();
    EXPECT_FALSE(Shown(Hosting("Panel_Video")));
    EXPECT_TRUE(Shown(Hosting("Panel_Settings")));
    Back();
    EXPECT_FALSE(Shown(Hosting("Panel_Settings")));
    EXPECT_TRUE(Shown(Hosting("BTN_Settings"))) << "closed as its own button closes it";
    // Two seconds is longer than the delay of a quit, so a quit begun by one of the earlier back
    // presses would have shown up by now.
    t.Seconds(2);
    EXPECT_FALSE(QuitRequest::Of(t.app()).Requested());

    ASSERT_TRUE(Shown(Menu("Panel_Start")));
    Back();
    // The log line shows that AdsController was asked on the way out and had nothing ready, which
    // must not stop the quit.
    EXPECT_TRUE(t->LogSink().Contains(AdsController::kNotReady));
    // The quit comes about a second after the key: not yet at 0.9 s, but done by 1.1 s.
    t.Seconds(0.9f);
    EXPECT_FALSE(QuitRequest::Of(t.app()).Requested());
    t.Seconds(0.2f);
    EXPECT_TRUE(QuitRequest::Of(t.app()).Requested());
}

TEST_F(LobbySceneTest, ANotchedScreenFitsTheMenuIntoItsSafeArea) {
    // The area leaves 64 pixels free on the left and right and 36 at the top. On 1280 x 720 the
    // anchors become 64 / 1280 = 0.05 and 0.95 across, and 0 and 684 / 720 = 0.95 upwards.
    Input::Of(t.app()).SetSafeArea({64, 0, 1280 - 128, 720 - 36});
    Open();
    auto* area = Under("MainUi", "Panel_SafeArea")->GetComponent<RectTransform>();
    EXPECT_NEAR(area->anchorMin.x, 64.0f / 1280, 1e-5f);
    EXPECT_NEAR(area->anchorMin.y, 0.0f, 1e-5f);
    EXPECT_NEAR(area->anchorMax.x, 1 - 64.0f / 1280, 1e-5f);
    EXPECT_NEAR(area->anchorMax.y, 684.0f / 720, 1e-5f);
}

TEST_F(LobbySceneTest, EasyLoadsTheMatchBehindTheLoadingScreenAndTheMenuComesBackWithOneHostingScreen) {
    Open();
    PluginController* host = PluginController::pluginControllerInstance(App::Current());
    Click(Menu("Panel_Start/BTN_Play"));
    t.Seconds(0.5f);
    Click(Menu("Panel_Main/Card_SinglePlayer/Face/BTN_Easy"));
    EXPECT_TRUE(HostingScreen::S(App::Current()).showProjectile);
    ASSERT_TRUE(t->RunUntil([&] { return t->Find("Board") != nullptr; }, 200, kFixedStep));
    t.Step();
    EXPECT_EQ(t->Find("MainUi"), nullptr);
    EXPECT_TRUE(Shown(Hosting("Panel_LoadingScreen")));
    EXPECT_FLOAT_EQ(Hosting("Panel_LoadingScreen/Slider")->GetComponent<Slider>()->value(), 1.0f);
    EXPECT_FALSE(Shown(Hosting("BTN_Settings")));
    ClassEventTestAccess::Raise(SingleCam::S(App::Current()).OnCamEnable);
    EXPECT_FALSE(Shown(Hosting("Panel_LoadingScreen")));

    // Back to the menu as the match's end panel does it: behind the curtain.
    Hosting("Panel_UnLoadingScreen")->SetActive(true);
    t->Scenes().LoadSceneAsync(SceneNames::kLobby);
    ASSERT_TRUE(t->RunUntil([&] { return t->Find("MainUi") != nullptr; }, 200, kFixedStep));
    t.Step();
    EXPECT_EQ(PluginController::pluginControllerInstance(App::Current()), host);
    EXPECT_EQ(t->FindObjectsOfType<PluginController>().size(), 1u);
    EXPECT_EQ(t->FindObjectsOfType<AudioManeger>().size(), 1u);
    EXPECT_EQ(t->FindObjectsOfType<AdsController>().size(), 1u);
    EXPECT_EQ(host->mainUi.Get(), t->Find("MainUi"));
    EXPECT_TRUE(Shown(Hosting("BTN_Settings")));
    EXPECT_TRUE(Shown(Hosting("Panel_UnLoadingScreen")));
    t.Seconds(0.6f);
    EXPECT_FALSE(Shown(Hosting("Panel_UnLoadingScreen")));

    // A second match starts exactly like the first, this time in hard mode.
    Click(Menu("Panel_Start/BTN_Play"));
    t.Seconds(0.5f);
    Click(Menu("Panel_Main/Card_SinglePlayer/Face/BTN_Hard"));
    EXPECT_FALSE(HostingScreen::S(App::Current()).showProjectile);
    ASSERT_TRUE(t->RunUntil([&] { return t->Find("Board") != nullptr; }, 200, kFixedStep));
}

TEST_F(LobbySceneTest, SettingsRenameVolumesAndTheTrainingVideo) {
    Open();
    Click(Hosting("BTN_Settings"));
    ASSERT_TRUE(Shown(Hosting("Panel_Settings")));
    EXPECT_TRUE(Shown(Hosting("BTN_Close_Settings")));
    EXPECT_FALSE(Shown(Hosting("BTN_Settings")));

    GameObject* name = Hosting("Panel_Settings/Card/Face/InputField_Name");
    EXPECT_EQ(name->GetComponentInChildren<InputField>()->text(), "Tester") << "the settings open on the current name";
    // Typing appends to what is there, so six backspaces first remove the six letters of "Tester".
    Type(name, std::string(6, '\b') + "Renamed");
    Click(Hosting("Panel_Settings/Card/Face/BTN_Rename"));
    EXPECT_EQ(t->Prefs().GetString("Name"), "Renamed");
    EXPECT_EQ(t->Prefs().GetInt("setUp"), 1);
    EXPECT_EQ(Hosting("Panel_Settings/Card/Face/Text_Status")->GetComponent<Text>()->text,
              "Saved: you are now Renamed");

    // A tap a fifth of the way along the effects slider sets the player's effects volume.
    Rect slider = Hosting("Panel_Settings/Card/Face/Slider_Effects")->GetComponent<RectTransform>()->ScreenRect();
    Tap({slider.x + slider.width * 0.2f, slider.center().y});
    EXPECT_NEAR(AudioManeger::audioManegerInstance(App::Current())->sfxVolume, 0.2f, 0.01f);
    Rect alerts = Hosting("Panel_Settings/Card/Face/Slider_Notification")->GetComponent<RectTransform>()->ScreenRect();
    // The same tap at 0.6 of the width, but this volume is kept by PluginController and not by
    // AudioManeger.
    Tap({alerts.x + alerts.width * 0.6f, alerts.center().y});
    EXPECT_NEAR(PluginController::pluginControllerInstance(App::Current())->notificationVolume, 0.6f, 0.01f);

    Click(Hosting("Panel_Settings/Card/Face/BTN_Training"));
    ASSERT_TRUE(Shown(Hosting("Panel_Video")));
    auto* video = Hosting("Panel_Video/Card/Face/VideoPlayer")->GetComponent<HowToPlayVideo>();
    EXPECT_TRUE(video->isPlaying());
    // Forgets the sounds of the clicks so far, so that the count below covers the end of the film
    // alone.
    Backend().ClearRecords();
    // Just past the film's end, which must bring up the end panel with one sound.
    t.Seconds(30.2f);
    ASSERT_TRUE(Shown(Hosting("Panel_Video/Card/Face/Panel_VideoEnd")));
    ASSERT_EQ(Plays("DialogButtons").size(), 1u);
    // At the effects volume set above.
    EXPECT_FLOAT_EQ(Plays("DialogButtons")[0].volume, AudioManeger::audioManegerInstance(App::Current())->sfxVolume * 0.2f);
    Click(Hosting("Panel_Video/Card/Face/Panel_VideoEnd/BTN_Replay"));
    EXPECT_FALSE(Shown(Hosting("Panel_Video/Card/Face/Panel_VideoEnd")));
    EXPECT_TRUE(video->isPlaying());
    // Not exactly zero, because the film already runs during the frames of the click.
    EXPECT_LT(video->time(), 0.5f);
    Click(Hosting("Panel_Video/Card/Face/BTN_Close_Video"));
    EXPECT_FALSE(Shown(Hosting("Panel_Video")));

    Click(Hosting("BTN_Close_Settings"));
    EXPECT_FALSE(Shown(Hosting("Panel_Settings")));
    EXPECT_TRUE(Shown(Hosting("BTN_Settings")));
}

// The name panel opens ready to type, shows how much of the limit is used, and return confirms.
TEST_F(LobbySceneTest, TheNamePanelTakesTheKeyboardAtOnceAndReturnConfirms) {
    Open(false);
    auto* field = Menu("Panel_SetName/Card/Face/InputField_Name")->GetComponentInChildren<InputField>();
    ASSERT_TRUE(Shown(Menu("Panel_SetName")));
    // No tap came before this, so the text below goes straight to the field.
    EXPECT_TRUE(field->isFocused());
    Input::Of(t.app()).TypeText("Al");
    t.Step(2);
    EXPECT_EQ(Menu("Panel_SetName/Card/Face/Text_Count")->GetComponent<Text>()->text, "2 / 16");
    Input::Of(t.app()).TypeText("\n");
    t.Step();
    EXPECT_FALSE(t->Prefs().HasKey("Name")) << "return cannot confirm a name that is too short";
    EXPECT_TRUE(Shown(Menu("Panel_SetName")));
    // The tap returns the keyboard to the field, "ice" joins the "Al" still in it, and the return
    // key now confirms "Alice".
    Type(Menu("Panel_SetName/Card/Face/InputField_Name"), "ice\n");
    EXPECT_EQ(t->Prefs().GetString("Name"), "Alice");
    EXPECT_EQ(t->Prefs().GetInt("setUp"), 1);
    EXPECT_FALSE(Shown(Menu("Panel_SetName")));
}

// Both volumes hold from one run to the next: a second App on the same data folder starts with
// them and opens its sliders on them.
TEST(LobbySceneVolumes, AreRememberedBetweenRuns) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("carrom-volumes-" + std::to_string(::getpid()))).string();
    auto settingsOf = [](App& app) {
        Transform* panel = app.Find(HostingPanels::kTag)->transform().Find(HostingPanels::kSettingsPanel);
        return panel ? panel->gameObject().GetComponent<Settings>() : nullptr;
    };
    {
        TestApp run(1, dir);
        run->Prefs().SetString("Name", "Tester");
        run->Prefs().SetInt("setUp", 1);
        LobbyScene::Build(run.app());
        run.Step(2);
        Settings* settings = settingsOf(run.app());
        ASSERT_NE(settings, nullptr);
        settings->gameObject().SetActive(true);
        run.Step();
        settings->sfx->SetValue(0.3f);
        settings->notification->SetValue(0.7f);
        EXPECT_NEAR(AudioManeger::audioManegerInstance(run.app())->sfxVolume, 0.3f, 1e-4f);
    }
    TestApp next(1, dir);
    LobbyScene::Build(next.app());
    next.Step(2);
    EXPECT_NEAR(AudioManeger::audioManegerInstance(next.app())->sfxVolume, 0.3f, 1e-4f);
    EXPECT_NEAR(PluginController::pluginControllerInstance(next.app())->notificationVolume, 0.7f, 1e-4f);
    Settings* settings = settingsOf(next.app());
    ASSERT_NE(settings, nullptr);
    settings->gameObject().SetActive(true);
    next.Step();
    EXPECT_NEAR(settings->sfx->value(), 0.3f, 1e-4f);
    EXPECT_NEAR(settings->notification->value(), 0.7f, 1e-4f);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(LobbySceneTest, TheOnlineButtonsHostARoomAndTheRoomIdEntryJoinsOne) {
    // No tunnel: the room opens at once on this machine.
    std::filesystem::create_directories(t.dataDir());
    std::ofstream(t.dataDir() + "/settings.json") << R"({"tunnelMode": "off"})";
    Open();
    if (!NetworkManager::Singleton(t.app())) t->CreateObject("NetworkManager")->AddComponent<NetworkManager>();
    t.Step();
    Click(Menu("Panel_Start/BTN_Play"));
    t.Seconds(0.5f);
    Click(Menu("Panel_Main/Card_Friends/Face/BTN_Online"));
    t.Seconds(0.5f);

    Click(Menu("Panel_PlayerCount/Card/Face/BTN_Host2"));
    ASSERT_TRUE(Shown(Hosting("Panel_RoomIdDialog")));
    EXPECT_TRUE(Shown(Hosting("Panel_RoomIdDialog/Card/Face/Image_RoomOpen")));
    EXPECT_FALSE(Shown(Hosting("Panel_RoomIdDialog/Card/Face/Image_Waiting")));
    NetworkManager* manager = NetworkManager::Singleton(t.app());
    EXPECT_TRUE(manager->server().active());
    EXPECT_EQ(manager->maxConnections, 2);
    EXPECT_EQ(HostingScreen::Of(t.app())->RoomId(), "013695");
    manager->StopHost();
    Click(Hosting("Panel_RoomIdDialog/Card/Face/BTN_Close"));
    EXPECT_FALSE(Shown(Hosting("Panel_RoomIdDialog")));
    // The stopped room sends the menu back a step; the player opens the online choices again.
    t.Seconds(0.5f);
    EXPECT_EQ(MenuAnimator().GetInteger("AnimeInt"), 3);
    Click(Menu("Panel_Main/Card_Friends/Face/BTN_Online"));
    t.Seconds(0.5f);

    // Five digits are no room ID: return in the field is refused there, the line under it says
    // what a room ID is, and the player goes on typing where they were.
    GameObject* field = Menu("Panel_PlayerCount/Card/Face/Panel_RoomId/InputField_RoomId");
    auto* reason = Menu("Panel_PlayerCount/Card/Face/Panel_RoomId/Text_Reason")->GetComponent<Text>();
    Type(field, "12345\n");
    t.Seconds(1.1f);
    EXPECT_EQ(MenuAnimator().GetInteger("AnimeInt"), 2);
    EXPECT_TRUE(Shown(Menu("Panel_PlayerCount")));
    EXPECT_FALSE(Shown(Hosting("Panel_InvalidRoomId")));
    EXPECT_EQ(reason->text, JoinLobbyMenu::kNotARoomId);
    EXPECT_TRUE(field->GetComponentInChildren<InputField>()->isFocused());
    // The field keeps only what a room ID or HOST:PORT holds; typing clears the refusal.
    Input::Of(t.app()).TypeText(" 6!");
    t.Step(2);
    EXPECT_EQ(field->GetComponentInChildren<InputField>()->text(), "123456");
    EXPECT_EQ(reason->text, "");
    EXPECT_FALSE(manager->client().active());
}

// The menu's cards, laid out for a wide screen, stay whole on the screen in a tall window and a
// large one alike.
TEST_F(LobbySceneTest, TheChoiceOfGameCardsFitWindowsOfAnyShape) {
    struct Shape {
        int width, height;
    };
    Open();
    Click(Menu("Panel_Start/BTN_Play"));
    t.Seconds(0.5f);
    ASSERT_TRUE(Shown(Menu("Panel_Main")));
    // The menu stays open while the window changes, so this tests fitting again in place, from
    // wide to tall and back, and not just the layout at opening.
    for (Shape s : {Shape{1280, 720}, Shape{720, 1280}, Shape{1920, 1080}, Shape{800, 1280}}) {
        Input::Of(t.app()).SetScreenSize(s.width, s.height);
        t.Step();
        for (const char* card : {"Panel_Main/Card_SinglePlayer", "Panel_Main/Card_Friends"}) {
            GameObject* o = Menu(card);
            ASSERT_NE(o, nullptr) << card;
            // Taken after the step above, which lets the canvas lay itself out for the new size.
            // All four edges are checked, without tolerance.
            const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0.0f) << card << " at " << s.width << "x" << s.height;
            EXPECT_GE(r.y, 0.0f) << card << " at " << s.width << "x" << s.height;
            EXPECT_LE(r.x + r.width, static_cast<float>(s.width)) << card << " at " << s.width << "x" << s.height;
            EXPECT_LE(r.y + r.height, static_cast<float>(s.height)) << card << " at " << s.width << "x" << s.height;
        }
    }
}

// While one of the hosting screen's dialogs is up over the lobby, the chat button (drawn above
// them) is dimmed and refuses presses; it answers again once the dialog goes.
TEST_F(LobbySceneTest, TheChatButtonRefusesPressesWhileADialogIsUp) {
    Open();
    t.Step(2);
    PluginController* screen = PluginController::pluginControllerInstance(t.app());
    ASSERT_NE(screen, nullptr);
    ChatWindow* chat = screen->chatWindow.Get();
    ASSERT_NE(chat, nullptr);
    Button* button = chat->chatButton->GetComponentInChildren<Button>(true);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->interactable);
    for (const char* name : {"Panel_RoomIdDialog", "Panel_InvalidRoomId", "Panel_HostLeaving"}) {
        SCOPED_TRACE(name);
        Hosting(name)->SetActive(true);
        t.Step();
        EXPECT_FALSE(button->interactable);
        Hosting(name)->SetActive(false);
        t.Step();
        EXPECT_TRUE(button->interactable);
    }
}

// With any of the hosting screen's dialogs up over the friends' page, one back key closes that
// dialog (as its own button does) and nothing else: the page stays and the game does not quit.
TEST_F(LobbySceneTest, TheBackKeyClosesTheTopmostDialogFirst) {
    const char* dialogs[] = {"Panel_RoomIdDialog", "Panel_InvalidRoomId", "Panel_HostLeaving", "Panel_Settings"};
    Open();
    MenuAnimator().SetInteger("AnimeInt", 2);
    t.Step(2);
    ASSERT_TRUE(Shown(Menu("Panel_PlayerCount")));
    for (const char* name : dialogs) {
        SCOPED_TRACE(name);
        Hosting(name)->SetActive(true);
        t.Step();
        Back();
        t.Step();
        EXPECT_FALSE(Shown(Hosting(name)));
        EXPECT_TRUE(Shown(Menu("Panel_PlayerCount"))) << "the page behind stays";
    }
    // Two at once: the one drawn on top goes first.
    Hosting("Panel_InvalidRoomId")->SetActive(true);
    Hosting("Panel_RoomIdDialog")->SetActive(true);
    t.Step();
    Back();
    EXPECT_FALSE(Shown(Hosting("Panel_RoomIdDialog")));
    EXPECT_TRUE(Shown(Hosting("Panel_InvalidRoomId")));
    Back();
    EXPECT_FALSE(Shown(Hosting("Panel_InvalidRoomId")));
    EXPECT_TRUE(Shown(Menu("Panel_PlayerCount")));
    t.Seconds(2);
    EXPECT_FALSE(QuitRequest::Of(t.app()).Requested());

    // "Esc closes the game" holds on the bare start panel only, and says so only there.
    MenuAnimator().SetInteger("AnimeInt", 0);
    t.Step(2);
    ASSERT_TRUE(Shown(Menu("Panel_Start")));
    EXPECT_TRUE(Shown(Menu("Panel_Start/Hint")));
    Hosting("Panel_Settings")->SetActive(true);
    t.Step();
    EXPECT_FALSE(Shown(Menu("Panel_Start/Hint")));
    Back();
    t.Step();
    EXPECT_TRUE(Shown(Menu("Panel_Start/Hint")));
}

// Return on a name too short to take keeps the caret in the field and says why; the typing that
// follows goes on in the field and the next return stores the name.
TEST_F(LobbySceneTest, ReturnOnATooShortFirstRunNameSaysWhyAndKeepsTheField) {
    Open(false);
    GameObject* rim = Menu("Panel_SetName/Card/Face/InputField_Name");
    InputField* field = rim->GetComponentInChildren<InputField>();
    auto* hint = Menu("Panel_SetName/Card/Face/Text_Hint")->GetComponent<Text>();
    ASSERT_TRUE(field->isFocused());
    Input::Of(t.app()).TypeText("Al\n");
    t.Step(2);
    EXPECT_TRUE(Shown(Menu("Panel_SetName")));
    EXPECT_EQ(hint->text, PlayerName::kTooShort);
    EXPECT_TRUE(field->isFocused()) << "the caret stays";
    Input::Of(t.app()).TypeText("i\n");
    t.Step(2);
    EXPECT_EQ(t->Prefs().GetString("Name"), "Ali");
    EXPECT_FALSE(Shown(Menu("Panel_SetName")));
}
