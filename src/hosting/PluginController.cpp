#include "hosting/PluginController.h"
#include "shot/CameraSetup.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/RoomPlayerCore.h"
#include "netplay/ChatManager.h"
#include "netplay/NetworkManegerLobby.h"

#include "model/SoloChoices.h"
#include "model/VolumePrefs.h"

#include <algorithm>

#include "frontend/AdsController.h"
#include "frontend/HowToPlayVideo.h"
#include "frontend/MainMenu.h"
#include "frontend/Settings.h"
#include "hosting/ChatWindow.h"
#include "hosting/DesktopHostPlugin.h"
#include "hosting/HostPlugin.h"
#include "hosting/os/LanAddress.h"
#include "hosting/PluginReplies.h"
#include "hosting/RoomIdCodec.h"
#include "hosting/signin/SavedToken.h"
#include "hosting/signin/SignInForm.h"
#include "model/SoundPlayer.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shot/SingleCam.h"

namespace {

// Seconds the match scene's waiting panel stays up once the match camera is on.
constexpr float kWaitPanelSeconds = 3.0f;

}  // namespace

const TunnelSettings& PluginController::Tunnel(App& app) {
    auto& s = S(app);
    if (!s.tunnel) s.tunnel = TunnelSettings::Read(BuildSettings::Of(app));
    return *s.tunnel;
}

HostPlugin* PluginController::Plugin(App& app) {
    auto& s = S(app);
    if (!s.pluginLookedUp) {
        s.pluginLookedUp = true;
        s.plugin = DesktopHostPlugin::ForSettings(Tunnel(app));
        Installed(app);
    }
    return s.plugin.get();
}

void PluginController::UsePlugin(App& app, std::shared_ptr<HostPlugin> plugin) {
    auto& s = S(app);
    s.pluginLookedUp = true;
    s.plugin = std::move(plugin);
    Installed(app);
}

void PluginController::Installed(App& app) {
    HostPlugin* plugin = S(app).plugin.get();
    // A player who signed in on an earlier run hosts with that token, before any tunnel opens.
    if (plugin)
        if (std::optional<std::string> token = SavedToken::Load(app.Prefs().DataDir())) plugin->configure(*token);
    if (PluginController* screen = pluginControllerInstance(app)) screen->AttachViews();
}

PluginReplies& PluginController::Replies() {
    auto& s = S(app());
    if (!s.replies) s.replies = PluginReplies::Create();
    return *s.replies;
}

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
    // No chat line said before this screen was up is for it. A room ID reply may be: a headless
    // peer hosts as soon as the menu exists, before this runs, and a direct tunnel answers at
    // once; each reply is tagged with the hosting it answers instead.
    Replies().chatLine.Clear();
    AttachViews();
}

void PluginController::OnDestroy() {
    if (!Survivor()) return;
    if (auto* desktop = dynamic_cast<DesktopHostPlugin*>(S(app()).plugin.get())) {
        desktop->SetChatView(nullptr);
        desktop->SetSignInView(nullptr);
    }
}

void PluginController::AttachViews() {
    if (!Survivor()) return;
    if (auto* desktop = dynamic_cast<DesktopHostPlugin*>(S(app()).plugin.get())) {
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
    if (up != menuDialogUp_) {
        menuDialogUp_ = up;
        BlockChat();
    }
    // Only the latest line waits: of two typed within one frame the second is passed on.
    if (std::optional<std::string> line = Replies().chatLine.Take()) HostingScreen::S(app()).onMsgSend.Raise(*line);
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
    subscriptions_ += GamePlayerCore::S(app()).onDialogShown.Subscribe([this](bool up) {
        matchDialogUp_ = up;
        BlockChat();
    });
}

void PluginController::BlockChat() {
    if (ChatWindow* chat = chatWindow.Get()) chat->SetBlocked(menuDialogUp_ || matchDialogUp_);
}

GameObject* PluginController::Child(const char* path) const {
    Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void PluginController::SetShown(const char* path, bool shown) {
    if (GameObject* o = Child(path)) {
        o->SetActive(shown);
        return;
    }
    Log::Warn("The hosting screen has no '{}'", path);
}

void PluginController::EasyMode() { StartSinglePlayer(true); }

void PluginController::HardMode() { StartSinglePlayer(false); }

void PluginController::PracticeMode() { StartSinglePlayer(true, true); }

void PluginController::StartSinglePlayer(bool easy, bool practice) {
    // Checked before the flag changes: a second choice during a load must not change the mode
    // of the match already on its way.
    if (RefuseWhileLoading(singlePlayerScene)) return;
    HostingScreen::S(app()).showProjectile = easy;
    SoloChoices::Of(app()).practice = practice;
    LoadAsynchronously(singlePlayerScene);
}

bool PluginController::RefuseWhileLoading(const std::string& sceneName) const {
    if (!loading_) return false;
    Log::Warn("Scene '{}' is not loaded: another load is under way", sceneName);
    return true;
}

void PluginController::LoadAsynchronously(const std::string& newSceneName) {
    if (RefuseWhileLoading(newSceneName)) return;
    if (!app().Scenes().Has(newSceneName)) {
        Log::Error("Scene '{}' cannot be loaded: it is not a known scene", newSceneName);
        return;
    }
    StartCoroutine(LoadRoutine(newSceneName));
}

Routine PluginController::LoadRoutine(std::string sceneName) {
    loading_ = true;
    AdsController::ShowInterstitial(app());
    co_await WaitSeconds(kAdvertPause);
    GameObject* settingsPanel = Child(kSettingsPanel);
    if (settingsPanel && settingsPanel->activeSelf()) {
        settingsPanel->SetActive(false);
        SetShown(kCloseSettingsButton, false);
    } else {
        SetShown(kSettingsButton, false);
    }
    SetShown(kLoadingScreen, true);
    GameObject* sliderObject = Child(kLoadingSlider);
    Slider* slider = sliderObject ? sliderObject->GetComponent<Slider>() : nullptr;
    auto op = app().Scenes().LoadSceneAsync(sceneName);
    // A load that another caller replaced never completes; stop watching once nothing loads.
    while (op && !op->isDone && app().Scenes().Loading()) {
        if (slider) slider->SetValue(std::clamp(op->progress / kLoadedProgress, 0.0f, 1.0f));
        co_await NextFrame();
    }
    if (slider) slider->SetValue(1.0f);
    loading_ = false;
}

void PluginController::CloseLoadingPanel() { SetShown(kLoadingScreen, false); }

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

NetworkManager* PluginController::LobbyManager() const {
    if (GameObject* o = netwrokManager.Get())
        if (auto* m = o->GetComponent<NetworkManager>()) return m;
    return NetworkManager::Singleton(app());
}

void PluginController::SetMenuAnime(int value) {
    if (GameObject* menu = mainUi.Get())
        if (auto* a = menu->GetComponent<Animator>()) a->SetInteger(MainMenu::kAnimeInt, value);
}

void PluginController::ShowDialogImage(int index) {
    for (int i = 0; i < static_cast<int>(dialogeImages.size()); ++i)
        if (GameObject* image = dialogeImages[i].Get()) image->SetActive(i == index);
}

void PluginController::HostPlayers(int players) {
    NetworkManager* manager = LobbyManager();
    if (!manager) {
        Log::Error("A room for {} players cannot be hosted: this scene has no lobby manager", players);
        return;
    }
    if (manager->isNetworkActive()) {
        Log::Warn("A room for {} players is not hosted: this peer already hosts or joins one", players);
        return;
    }
    HostPlugin* plugin = Plugin(app());
    if (!plugin) {
        HostWithoutPlugin(*manager, players);
        return;
    }
    AdsController::ShowInterstitial(app());
    manager->maxConnections = players;
    if (roomIdDialogPanel) roomIdDialogPanel->SetActive(true);
    // The text of an earlier room must not sit under this one's waiting image.
    if (Text* t = dialogTextField.Get()) t->text.clear();
    if (lanAddressText) lanAddressText->gameObject().SetActive(false);
    ShowDialogImage(kWaitingImage);
    unsigned hosting = ++hosting_;
    if (!plugin->getRoomId(Replies().RoomIdCallbackInto())) {
        Log::Error("The host plugin could not be asked for a room ID");
        ShowDialogImage(kCallFailedImage);
        SetMenuAnime(MainMenu::kBack);
        return;
    }
    StartCoroutine(WaitRoomId(hosting));
}

void PluginController::HostWithoutPlugin(NetworkManager& manager, int players) {
    if (roomIdDialogPanel) roomIdDialogPanel->SetActive(true);
    manager.maxConnections = players;
    ShowDialogImage(kRoomOpenImage);
    if (players == 2) roomId_ = kFixedRoomId;
    if (!StartRoomHost(manager)) {
        ShowDialogImage(kServerErrorImage);
        SetMenuAnime(MainMenu::kBack);
    }
}

Routine PluginController::WaitRoomId(unsigned hosting) {
    // No time-out: the tunnel answers when it answers. A later hosting takes over the wait.
    while (hosting == hosting_) {
        if (std::optional<std::string> reply = Replies().roomId.Take()) {
            HandleReply(RoomIdCodec::ReadHostReply(*reply));
            co_return;
        }
        co_await NextFrame();
    }
}

void PluginController::HandleReply(const HostReply& reply) {
    switch (reply.kind) {
        case HostReply::Kind::HotsPot: ShowDialogImage(kHotsPotImage); break;
        case HostReply::Kind::VersionError: ShowDialogImage(kVersionErrorImage); break;
        case HostReply::Kind::ServerError: ShowDialogImage(kServerErrorImage); break;
        case HostReply::Kind::RoomOpen: {
            NetworkManager* manager = LobbyManager();
            roomId_ = reply.roomId;
            if (manager && StartRoomHost(*manager)) {
                ShowDialogImage(kRoomOpenImage);
                if (Text* t = dialogTextField.Get()) t->text = kShareRoomId + roomId_;
                ShowLanAddress(roomId_);
                return;
            }
            if (!manager) Log::Error("The room cannot open: the lobby manager is gone");
            // Nobody may be let through a tunnel to a room that is not there.
            if (HostPlugin* plugin = Plugin(app())) plugin->closeServer();
            roomId_.clear();
            ShowDialogImage(kServerErrorImage);
            break;
        }
    }
    SetMenuAnime(MainMenu::kBack);
}

bool PluginController::StartRoomHost(NetworkManager& manager) {
    HostPlugin* plugin = Plugin(app());
    // A tunnel brings its players in from this machine, and a game port open to the network
    // beside it would let anybody past it. Without one, players reach the game port directly.
    manager.listenOnEveryInterface = plugin == nullptr;
    if (!manager.StartHost(Tunnel(app()).gamePort)) {
        Log::Error("The room cannot open: the game port cannot be had");
        return false;
    }
    if (plugin) plugin->SetGamePort(manager.server().Port());
    return true;
}

void PluginController::ShowLanAddress(const std::string& roomId) {
    Text* t = lanAddressText.Get();
    if (!t) return;
    bool direct = Tunnel(app()).mode == TunnelSettings::Mode::Direct;
    t->gameObject().SetActive(direct);
    // The room ID's port is the tunnel's public port, the one players on this network reach too.
    if (direct) t->text = "On this network: " + LanAddress::Find() + ":" + roomId.substr(1);
}

void PluginController::ShutDownNgrok() {
    if (HostPlugin* plugin = Plugin(app())) plugin->closeServer();
}

// --- chat window ---------------------------------------------------------------------------------

void PluginController::MsgRecv(const std::string& name, const std::string& msgRecv) {
    PlaySound(app(), "Notification", notificationVolume * kNotificationShare);
    if (HostPlugin* plugin = Plugin(app())) plugin->msgRecv(name, msgRecv);
}

void PluginController::SetUpChatUiForRoomPlayer(std::int32_t btnSize, std::int32_t btnLeft, std::int32_t btnTop) {
    if (HostPlugin* plugin = Plugin(app())) plugin->showChatView(btnSize, btnLeft, btnTop, Replies().ChatCallbackInto());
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
    StartCoroutine(SetChatIcon());
}

Routine PluginController::SetChatIcon() {
    while (!setChatUI) co_await NextFrame();
    if (HostPlugin* plugin = Plugin(app()))
        plugin->orientationChanged(buttonSize, leftMargine, topMargine, Replies().ChatCallbackInto());
}

void PluginController::ShowAdvert() { AdsController::ShowInterstitial(app()); }

void PluginController::CloseWaitPanel() {
    if (waitPanel) waitPanel->SetActive(false);
}

void PluginController::CloseChatUi() {
    if (HostPlugin* plugin = Plugin(app())) plugin->closeChatView();
    // The match's dialogs went with it: the next room's chat button answers again.
    if (matchDialogUp_) {
        matchDialogUp_ = false;
        BlockChat();
    }
}

void PluginController::CloseChatOnSceneChange() {
    if (HostPlugin* plugin = Plugin(app())) plugin->closeOnSceneChange();
}
