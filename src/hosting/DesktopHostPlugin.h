#pragma once
// The host plugin of the desktop build. Its tunnel is a backend the settings choose ("direct":
// listen on a public port ourselves; "ssh": a remote forward through an OpenSSH server); it
// reports the tunnel's address from its own thread, as the phone's plugin does. The chat window
// and the sign-in page are in-game views the game hands it; until it has them, those operations
// do nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "hosting/HostPlugin.h"
#include "hosting/PluginThread.h"
#include "hosting/tunnel/TunnelSettings.h"

class ChatView;
class TunnelBackend;
class SignInView;

class DesktopHostPlugin : public HostPlugin {
public:
    // None when the settings turn the plugin off: hosting then takes the fixed room ID.
    static std::unique_ptr<DesktopHostPlugin> ForSettings(const TunnelSettings& settings);

    explicit DesktopHostPlugin(TunnelSettings settings);
    // Closes the tunnel first.
    ~DesktopHostPlugin() override;

    void configure(const std::string& token) override;
    bool getRoomId(RoomIdCallback callback) override;
    void closeServer() override;

    void showChatView(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin,
                      ChatCallback callback) override;
    void orientationChanged(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin,
                            ChatCallback callback) override;
    void closeChatView() override;
    void closeOnSceneChange() override;
    void msgRecv(const std::string& name, const std::string& message) override;
    void showWebView(const std::string& address, std::int32_t pixelShift, BrowserCallback callback) override;

    void SetGamePort(std::uint16_t port) override { gamePort_.store(port, std::memory_order_release); }

    // Views the game draws; null takes one away. Neither is owned.
    void SetChatView(ChatView* view) { chatView_ = view; }
    void SetSignInView(SignInView* view) { signInView_ = view; }

private:
    // Plugin thread only.
    void OpenTunnel(const RoomIdCallback& callback);
    void CloseTunnel();
    std::shared_ptr<TunnelBackend> MakeBackend();

    const TunnelSettings settings_;
    // Read by the tunnel on its thread as players arrive; outlives the thread.
    std::atomic<std::uint16_t> gamePort_;
    ChatView* chatView_ = nullptr;
    SignInView* signInView_ = nullptr;
    // Plugin thread only: the password of the SSH tunnel's server. A secret, never logged.
    std::string token_;
    std::shared_ptr<TunnelBackend> backend_;
    // Held weakly by the sign-in view's answer, which may come after this plugin has gone.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    // Last, so it stops before anything its work touches goes.
    PluginThread thread_;
};
