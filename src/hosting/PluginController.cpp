#include "hosting/PluginController.h"

#include <algorithm>

#include "frontend/AdsController.h"
#include "frontend/HowToPlayVideo.h"
#include "frontend/Settings.h"
#include "hosting/ChatWindow.h"
#include "hosting/DesktopHostPlugin.h"
#include "hosting/signin/SignInForm.h"
#include "model/SoloChoices.h"
#include "model/SoundPlayer.h"
#include "model/VolumePrefs.h"
#include "netplay/ChatManager.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomPlayerCore.h"
#include "shot/CameraSetup.h"
#include "shot/SingleCam.h"

namespace {

// Seconds the match scene's waiting panel stays up once the match camera is on.
constexpr float kWaitPanelSeconds = 3.0f;

}  // namespace

void PluginController::Awake() {
    if (PluginController* survivor = pluginControllerInstance(app()); survivor && survivor != this) {
        HandOverTo(*survivor);
        // Hidden at once, so the copy's screens never show or take a finger before it goes.
        gameObject().SetActive(false);
        app().Destroy(&gameObject());
        return;
    }
    S(app()).pluginControllerInstance = this;
    Register(app(), this);
    pluginInstalled_ = HostPluginAccess::S(app()).onInstalled.Subscribe([this] { AttachViews(); });
    app().DontDestroyOnLoad(&gameObject());
}

void PluginController::HandOverTo(PluginController& survivor) {
    if (!survivor.netwrokManager || !survivor.mainUi) {
        survivor.netwrokManager = app().FindWithTag("NetworkManeger");
        survivor.mainUi = app().FindWithTag("MainUi");
    }
    if (!survivor.settings.empty())
        if (RectTransform* first = survivor.settings.front().Get()) first->gameObject().SetActive(true);
}

void PluginController::Start() {
    if (!Survivor()) return;
    AttachViews();
}

void PluginController::OnDestroy() {
    if (!Survivor()) return;
    if (auto* desktop = dynamic_cast<DesktopHostPlugin*>(HostPluginAccess::Current(app()))) {
        desktop->SetChatView(nullptr);
        desktop->SetSignInView(nullptr);
    }
}

void PluginController::AttachViews() {
    if (!Survivor()) return;
    if (auto* desktop = dynamic_cast<DesktopHostPlugin*>(HostPluginAccess::Current(app()))) {
        desktop->SetChatView(chatWindow.Get());
        desktop->SetSignInView(signInForm.Get());
    }
}

void PluginController::Update() {
    if (!Survivor()) return;
    const bool up = std::any_of(dialogs.begin(), dialogs.end(), [](const Handle<GameObject>& d) {
        const GameObject* o = d.Get();
        return o && o->ActiveInHierarchy();
    });
    chat_.SetMenuDialogUp(up);
}

void PluginController::OnEnable() {
    if (!Survivor()) return;
    notificationVolume = VolumePrefs::Read(app(), VolumePrefs::kNotificationKey);
    subscriptions_ += SingleCam::S(app()).OnCamEnable.Subscribe([this] { CloseLoadingPanel(); });
    subscriptions_ += Settings::S(app()).onNotificationChange.Subscribe([this](float v) { ChangeNotificationVolume(v); });
    // The lobby's news about the room, its chat and its chat button.
    auto& lobby = NetworkManegerLobby::S(app());
    subscriptions_ += lobby.OnShuttingDownNgrok.Subscribe([this] { ShutDownNgrok(); });
    subscriptions_ += lobby.OnClientDisConnected.Subscribe([this] { CloseChatUi(); });
    subscriptions_ += lobby.OnSceneChange.Subscribe([this] { CloseChatOnSceneChange(); });
    subscriptions_ += ChatManager::S(app()).onMsgRecv.Subscribe(
        [this](const std::string& name, const std::string& line) { MsgRecv(name, line); });
    subscriptions_ += RoomPlayerCore::S(app()).onEnableRoomPlayer.Subscribe(
        [this](int size, int left, int top) { SetUpChatUiForRoomPlayer(size, left, top); });
    subscriptions_ += GamePlayerCore::S(app()).onEnableGamePlayer.Subscribe(
        [this](int size, int left, int top) { SetChatUiForGamePlayer(size, left, top); });
    subscriptions_ += CameraSetup::S(app()).OnCamEnable.Subscribe([this] { DisplayChatUiForGamePlayer(); });
    // The open chat window lies over the player's own controls: it closes when the turn is theirs.
    subscriptions_ += GamePlayerCore::S(app()).onTurnShown.Subscribe([this](const GamePlayerCore::TurnShown& turn) {
        if (turn.yours) CloseChatOnSceneChange();
    });
    subscriptions_ += GamePlayerCore::S(app()).onDialogShown.Subscribe([this](bool up) { chat_.SetMatchDialogUp(up); });
}

void PluginController::EasyMode() { StartSinglePlayer(true); }

void PluginController::HardMode() { StartSinglePlayer(false); }

void PluginController::PracticeMode() { StartSinglePlayer(true, true); }

void PluginController::StartSinglePlayer(bool easy, bool practice) {
    // Checked before the flag changes: a second choice during a load must not change the mode
    // of the match already on its way.
    if (loading_.RefuseWhileLoading(singlePlayerScene)) return;
    HostingScreen::S(app()).showProjectile = easy;
    SoloChoices::Of(app()).practice = practice;
    LoadAsynchronously(singlePlayerScene);
}

void PluginController::LoadAsynchronously(const std::string& newSceneName) { loading_.Load(newSceneName); }

void PluginController::CloseLoadingPanel() { loading_.CloseLoadingPanel(); }

void PluginController::DisableUnloadingScreen() { Invoke([this] { UnLoadingScreen(); }, kCurtainSeconds, "UnLoadingScreen"); }

void PluginController::UnLoadingScreen() {
    if (unLoadingScreen) unLoadingScreen->SetActive(false);
}

void PluginController::PlayeVideo() {
    if (videoPanel) videoPanel->SetActive(true);
    Invoke([this] { VideoEnds(); }, kVideoSeconds, "VideoEnds");
}

void PluginController::PlayAgain() {
    if (HowToPlayVideo* v = videoPlayer.Get()) v->Play();
    Invoke([this] { VideoEnds(); }, kVideoSeconds, "VideoEnds");
}

void PluginController::VideoEnds() {
    if (videoEndPanel) videoEndPanel->SetActive(true);
    PlaySound(app(), "DialogButtons", 0.2f);
}

void PluginController::CloseVideo() {
    CancelInvoke("VideoEnds");
    if (HowToPlayVideo* v = videoPlayer.Get()) v->Stop();
    if (videoEndPanel) videoEndPanel->SetActive(false);
    if (videoPanel) videoPanel->SetActive(false);
    PlaySound(app(), "ButtonClick", 0.1f);
}

void PluginController::ActiveDialogePanel() {
    if (dialogPanel) dialogPanel->SetActive(true);
}

void PluginController::LobbySearchShow() {
    if (lobbySearchPanel) lobbySearchPanel->SetActive(true);
}

void PluginController::LobbySearchClose() {
    if (lobbySearchPanel) lobbySearchPanel->SetActive(false);
}

void PluginController::SettingsButton() { PlaySound(app(), "ButtonClick", sfxVolume); }

void PluginController::DialogeClose() { PlaySound(app(), "ButtonClick", 0.1f); }

// --- hosting -------------------------------------------------------------------------------------

void PluginController::ShutDownNgrok() { hosting_.CloseTunnel(); }

// --- chat window ---------------------------------------------------------------------------------

void PluginController::MsgRecv(const std::string& name, const std::string& msgRecv) { chat_.Receive(name, msgRecv); }

void PluginController::SetUpChatUiForRoomPlayer(std::int32_t btnSize, std::int32_t btnLeft, std::int32_t btnTop) {
    chat_.OpenForRoomPlayer(btnSize, btnLeft, btnTop);
}

void PluginController::SetChatUiForGamePlayer(std::int32_t btnSize, std::int32_t btnLeft, std::int32_t btnTop) {
    buttonSize = btnSize;
    leftMargine = btnLeft;
    topMargine = btnTop;
    setChatUI = true;
}

void PluginController::DisplayChatUiForGamePlayer() {
    if (loadingScreen) loadingScreen->SetActive(false);
    if (waitPanel) waitPanel->SetActive(true);
    Invoke([this] { CloseWaitPanel(); }, kWaitPanelSeconds, "CloseWaitPanel");
    chat_.MoveForGamePlayer();
}

void PluginController::ShowAdvert() { AdsController::ShowInterstitial(app()); }

void PluginController::CloseWaitPanel() {
    if (waitPanel) waitPanel->SetActive(false);
}

void PluginController::CloseChatUi() { chat_.Close(); }

void PluginController::CloseChatOnSceneChange() { chat_.CloseWindow(); }
