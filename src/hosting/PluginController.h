#pragma once
// The hosting screen: the persistent single instance that starts single-player matches behind a
// loading screen, owns the easy-mode flag, hosts rooms through the host plugin's tunnel, feeds the
// plugin's chat window, and shows the settings, video and message panels of the lobby scene. A
// copy that wakes when the lobby scene is loaded again hands the lobby's references to the
// survivor and destroys itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "model/HostingScreen.h"
#include "hosting/tunnel/TunnelSettings.h"

class ChatWindow;
class GameObject;
class HostPlugin;
class HowToPlayVideo;
class NetworkManager;
class PluginReplies;
class SignInForm;
class Text;
struct HostReply;

class PluginController : public HostingScreen {
public:
    struct Statics {
        Handle<PluginController> pluginControllerInstance;
        // The host plugin, made on first use from the build settings; none where the settings
        // turn it off. Shared with the callbacks' replies, which may outlive the screen.
        bool pluginLookedUp = false;
        std::shared_ptr<HostPlugin> plugin;
        std::shared_ptr<PluginReplies> replies;
        std::optional<TunnelSettings> tunnel;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }
    static PluginController* pluginControllerInstance(App& app) { return S(app).pluginControllerInstance.Get(); }

    static constexpr char kSettingsPanel[] = "Canvas/Panel_SafeArea/Panel_Settings";
    static constexpr char kSettingsButton[] = "Canvas/Panel_SafeArea/BTN_Settings";
    static constexpr char kCloseSettingsButton[] = "Canvas/Panel_SafeArea/BTN_Close_Settings";
    static constexpr char kLoadingScreen[] = "Canvas/Panel_SafeArea/Panel_LoadingScreen";
    static constexpr char kLoadingSlider[] = "Canvas/Panel_SafeArea/Panel_LoadingScreen/Slider";
    // Game seconds.
    static constexpr float kAdvertPause = 1.0f;
    // Long enough to hide the menu's first frames, short enough that leaving a room or a match
    // lands on the menu within a second.
    static constexpr float kCurtainSeconds = 0.5f;
    static constexpr float kVideoSeconds = 30.0f;
    // A background load reports 0.9 when it only waits for activation.
    static constexpr float kLoadedProgress = 0.9f;

    // The hosting dialog's images, by index of dialogeImages.
    enum DialogImage { kWaitingImage, kRoomOpenImage, kHotsPotImage, kServerErrorImage, kVersionErrorImage,
                       kCallFailedImage, kDialogImageCount };
    static constexpr char kShareRoomId[] = "Share this Room Id with Your Friends\n";
    // The room ID of a host without the plugin: server "0", port 13695.
    static constexpr char kFixedRoomId[] = "013695";
    static constexpr float kNotificationShare = 0.2f;

    // Hosting and joining talk to this plugin from now on (tests, or a build that brings its own);
    // null: no plugin, as when the settings turn it off.
    static void UsePlugin(App& app, std::shared_ptr<HostPlugin> plugin);
    // The App's plugin (made from the build settings on first use), or null.
    static HostPlugin* Plugin(App& app);
    // The tunnel settings of the build, read once.
    static const TunnelSettings& Tunnel(App& app);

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
    void ActiveDialogePanel();
    void LobbySearchShow() override;
    void LobbySearchClose() override;
    std::string RoomId() const override { return roomId_; }

    void Host2Players() override { HostPlayers(2); }
    void Host4Players() override { HostPlayers(4); }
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
    NetworkManager* LobbyManager() const;
    // Sets the menu animator's "AnimeInt".
    void SetMenuAnime(int value);
    void SettingsButton();
    void DialogeClose();

    bool Loading() const { return loading_; }

private:
    bool Survivor() const { return pluginControllerInstance(app()) == this; }
    // Blocks the chat button while a dialog of the hosting screen or of the match is up.
    void BlockChat();
    bool menuDialogUp_ = false;
    bool matchDialogUp_ = false;
    void HandOverTo(PluginController& survivor);
    void StartSinglePlayer(bool easy, bool practice = false);
    bool RefuseWhileLoading(const std::string& sceneName) const;
    GameObject* Child(const char* path) const;
    void SetShown(const char* path, bool shown);
    Routine LoadRoutine(std::string sceneName);
    void HostPlayers(int players);
    void HostWithoutPlugin(NetworkManager& manager, int players);
    Routine WaitRoomId(unsigned hosting);
    void HandleReply(const HostReply& reply);
    bool StartRoomHost(NetworkManager& manager);
    void ShowDialogImage(int index);
    void ShowLanAddress(const std::string& roomId);
    // The plugin has just been made or given: the kept token, and the views it draws into.
    static void Installed(App& app);
    void AttachViews();
    Routine SetChatIcon();
    PluginReplies& Replies();

    SubscriptionSet subscriptions_;
    bool loading_ = false;
    std::string roomId_;
    // Counts hostings, so the waiting routine of an earlier one never acts on a later reply.
    unsigned hosting_ = 0;
};
