#pragma once
// The hosting screen: the persistent single instance that starts single-player matches behind a
// loading screen, owns the easy-mode flag, and shows the settings, video and message panels of
// the lobby scene. A copy that wakes when the lobby scene is loaded again hands the lobby's
// references to the survivor and destroys itself.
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

class GameObject;
class HowToPlayVideo;

class PluginController : public HostingScreen {
public:
    struct Statics {
        Handle<PluginController> pluginControllerInstance;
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
    static constexpr float kCurtainSeconds = 2.0f;
    static constexpr float kVideoSeconds = 30.0f;
    // A background load reports 0.9 when it only waits for activation.
    static constexpr float kLoadedProgress = 0.9f;

    std::string singlePlayerScene;
    Handle<GameObject> netwrokManager;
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

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { subscriptions_.Clear(); }

    void EasyMode() override;
    void HardMode() override;
    void LoadAsynchronously(const std::string& newSceneName);
    void CloseLoadingPanel();
    void DisableUnloadingScreen() override;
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
    void SettingsButton();
    void DialogeClose();

    bool Loading() const { return loading_; }

private:
    bool Survivor() const { return pluginControllerInstance(app()) == this; }
    void HandOverTo(PluginController& survivor);
    void StartSinglePlayer(bool easy);
    bool RefuseWhileLoading(const std::string& sceneName) const;
    GameObject* Child(const char* path) const;
    void SetShown(const char* path, bool shown);
    Routine LoadRoutine(std::string sceneName);

    SubscriptionSet subscriptions_;
    bool loading_ = false;
    std::string roomId_;
};
