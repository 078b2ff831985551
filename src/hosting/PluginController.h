#pragma once
// The hosting screen: the persistent single instance that starts single-player matches behind a
// loading screen, owns the easy-mode flag, hosts rooms through the host plugin's tunnel, feeds the
// plugin's chat window, and shows the settings, video and message panels of the lobby scene. A
// copy that wakes when the lobby scene is loaded again hands the lobby's references to the
// survivor and destroys itself.
//
// The screen keeps the fields and operations the rest of the game knows it by; the work of its
// three jobs is done by members of their own: the single-player load (SceneLoading), the hosting
// of a room (RoomHosting) and the chat (ChatBridge).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "model/HostingScreen.h"
#include "hosting/ChatBridge.h"
#include "hosting/HostPluginAccess.h"
#include "hosting/RoomHosting.h"
#include "hosting/SceneLoading.h"
#include "hosting/tunnel/TunnelSettings.h"

class ChatWindow;
class GameObject;
class HostPlugin;
class HowToPlayVideo;
class NetworkManager;
class PluginReplies;
class SignInForm;
class Text;

class PluginController : public HostingScreen {
public:
    struct Statics {
        Handle<PluginController> pluginControllerInstance;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }
    static PluginController* pluginControllerInstance(App& app) { return S(app).pluginControllerInstance.Get(); }

    // Long enough to hide the menu's first frames, short enough that leaving a room or a match
    // lands on the menu within a second.
    static constexpr float kCurtainSeconds = 0.5f;
    static constexpr float kVideoSeconds = 30.0f;

    // The hosting dialog's images, by index of dialogeImages, and its texts: the room hosting's.
    using DialogImage = RoomHosting::DialogImage;
    using enum RoomHosting::DialogImage;
    static constexpr auto& kShareRoomId = RoomHosting::kShareRoomId;
    static constexpr auto& kFixedRoomId = RoomHosting::kFixedRoomId;
    static constexpr float kNotificationShare = ChatBridge::kNotificationShare;

    // The App's host plugin, kept by HostPluginAccess. Hosting and joining talk to this plugin from
    // now on (tests, or a build that brings its own); null: no plugin, as when the settings turn it off.
    static void UsePlugin(App& app, std::shared_ptr<HostPlugin> plugin) { HostPluginAccess::UsePlugin(app, std::move(plugin)); }
    // The App's plugin (made from the build settings on first use), or null.
    static HostPlugin* Plugin(App& app) { return HostPluginAccess::Plugin(app); }
    // The tunnel settings of the build, read once.
    static const TunnelSettings& Tunnel(App& app) { return HostPluginAccess::Tunnel(app); }
    // Where the plugin's room ID callbacks leave their answers for the main loop.
    static PluginReplies& Replies(App& app) { return HostPluginAccess::Replies(app); }

    std::string singlePlayerScene;
    Handle<GameObject> roomIdDialogPanel;
    Handle<Text> dialogTextField;
    Handle<GameObject> netwrokManager;
    // By DialogImage.
    std::vector<Handle<GameObject>> dialogeImages;
    // The first one is shown again when the lobby scene comes back.
    std::vector<Handle<RectTransform>> settings;
    Handle<GameObject> mainUi;
    Handle<GameObject> loadingScreen;
    Handle<GameObject> waitPanel;
    Handle<GameObject> unLoadingScreen;
    Handle<GameObject> lobbySearchPanel;
    Handle<RectTransform> panelSafeArea;
    Handle<Canvas> canvas;
    Handle<GameObject> videoPanel;
    Handle<GameObject> videoEndPanel;
    Handle<GameObject> dialogPanel;
    Handle<HowToPlayVideo> videoPlayer;
    float notificationVolume = 1.0f;
    float sfxVolume = 0.1f;
    std::int32_t buttonSize = 0;
    std::int32_t leftMargine = 0;
    std::int32_t topMargine = 0;
    bool setChatUI = false;
    // Beyond the phone's dialog: where players on this network reach a "direct" room (HOST:PORT).
    Handle<Text> lanAddressText;
    // The in-game chat view the desktop plugin draws into; none: the plugin's chat does nothing.
    Handle<ChatWindow> chatWindow;
    // The hosting screen's own dialogs over the lobby: while one is up the chat button is dimmed
    // and refuses presses, as it is under a match's dialogs.
    std::vector<Handle<GameObject>> dialogs;
    // The in-game sign-in form the desktop plugin shows; none: its sign-in never answers.
    Handle<SignInForm> signInForm;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override { subscriptions_.Clear(); }
    void OnDestroy() override;

    void EasyMode() override;
    void HardMode() override;
    void PracticeMode() override;
    void LoadAsynchronously(const std::string& newSceneName);
    void CloseLoadingPanel();
    void DisableUnloadingScreen() override;
    void ShowAdvert() override;
    void UnLoadingScreen();
    void ChangeNotificationVolume(float volume) { notificationVolume = volume; }
    void PlayeVideo() override;
    void PlayAgain();
    void VideoEnds();
    void CloseVideo();
    void ActiveDialogePanel() override;
    void LobbySearchShow() override;
    void LobbySearchClose() override;
    std::string RoomId() const override { return hosting_.RoomId(); }

    void Host2Players() override { hosting_.Host(2); }
    void Host4Players() override { hosting_.Host(4); }
    // Closes the tunnel; the lobby manager calls it when its server stops.
    void ShutDownNgrok();
    void MsgRecv(const std::string& name, const std::string& msgRecv);
    void SetUpChatUiForRoomPlayer(std::int32_t btnSize, std::int32_t btnLeft, std::int32_t btnTop);
    void SetChatUiForGamePlayer(std::int32_t btnSize, std::int32_t btnLeft, std::int32_t btnTop);
    void DisplayChatUiForGamePlayer();
    void CloseWaitPanel();
    void CloseChatUi();
    void CloseChatOnSceneChange();
    // The lobby manager the screen hosts and joins with: the one on netwrokManager, else the
    // App's live one.
    NetworkManager* LobbyManager() const { return hosting_.LobbyManager(); }
    // Sets the menu animator's "AnimeInt".
    void SetMenuAnime(int value) { hosting_.SetMenuAnime(value); }
    void SettingsButton();
    void DialogeClose();

    bool Loading() const { return loading_.Loading(); }

private:
    bool Survivor() const { return pluginControllerInstance(app()) == this; }
    void HandOverTo(PluginController& survivor);
    void StartSinglePlayer(bool easy, bool practice = false);
    // The survivor's views, handed to the plugin at its start and whenever a plugin is made or given.
    void AttachViews();

    SubscriptionSet subscriptions_;
    Subscription pluginInstalled_;
    SceneLoading loading_{*this};
    RoomHosting hosting_{{*this, netwrokManager, mainUi, roomIdDialogPanel, dialogTextField, lanAddressText, dialogeImages}};
    ChatBridge chat_{{*this, notificationVolume, setChatUI, buttonSize, leftMargine, topMargine, chatWindow}};
};
