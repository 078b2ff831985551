#include "hosting/DesktopHostPlugin.h"

#include "hosting/ChatView.h"
#include "hosting/tunnel/DirectTunnel.h"
#include "hosting/RoomIdCodec.h"
#include "hosting/signin/SignInView.h"
#include "hosting/tunnel/SshTunnel.h"
#include "platform/core/Log.h"

std::unique_ptr<DesktopHostPlugin> DesktopHostPlugin::ForSettings(const TunnelSettings& settings) {
    if (settings.mode == TunnelSettings::Mode::Off) return nullptr;
    return std::make_unique<DesktopHostPlugin>(settings);
}

DesktopHostPlugin::DesktopHostPlugin(TunnelSettings settings)
    : settings_(std::move(settings)), gamePort_(settings_.gamePort) {}

DesktopHostPlugin::~DesktopHostPlugin() {
    thread_.Run([this] { CloseTunnel(); });
}

void DesktopHostPlugin::configure(const std::string& token) {
    thread_.Post([this, token] { token_ = token; });
}

bool DesktopHostPlugin::getRoomId(RoomIdCallback callback) {
    if (!callback) {
        Log::Error("The host plugin was asked for a room ID with nobody to tell it to");
        return false;
    }
    if (settings_.mode != TunnelSettings::Mode::Direct && settings_.mode != TunnelSettings::Mode::Ssh) {
        Log::Error("The host plugin has no tunnel of the kind the settings name");
        return false;
    }
    thread_.Post([this, callback = std::move(callback)] { OpenTunnel(callback); });
    return true;
}

void DesktopHostPlugin::OpenTunnel(const RoomIdCallback& callback) {
    CloseTunnel();
    // The address carries the suffix, so one of another length would give a room ID that
    // nobody can join with.
    if (!settings_.DomainFits()) {
        callback(kServerError);
        return;
    }
    // Held here too, so a backend that fails inside Open is not destroyed under its own feet.
    std::shared_ptr<TunnelBackend> backend = MakeBackend();
    backend_ = backend;
    backend->Open([this, callback, weak = std::weak_ptr<TunnelBackend>(backend)](const TunnelBackend::Result& result) {
        // A tunnel closed (or replaced) before it opened has no address worth giving.
        bool current = backend_ && backend_ == weak.lock();
        std::optional<std::string> address;
        if (current && result.publicPort)
            address = RoomIdCodec::TunnelAddress(settings_.server, settings_.domain, *result.publicPort);
        if (address) {
            Log::Info("The tunnel is open on public port {}", *result.publicPort);
            callback(*address);
            return;
        }
        if (current && result.publicPort)
            Log::Error("The tunnel's public port {} is not five digits, which a room ID needs; the tunnel is closed",
                       *result.publicPort);
        bool versionError = current && !result.publicPort && result.failure == TunnelBackend::Failure::VersionError;
        if (current) CloseTunnel();
        callback(versionError ? kVersionError : kServerError);
    });
}

std::shared_ptr<TunnelBackend> DesktopHostPlugin::MakeBackend() {
    if (settings_.mode == TunnelSettings::Mode::Ssh)
        return std::make_shared<SshTunnel>(thread_.Context(), settings_, token_, gamePort_);
    return std::make_shared<DirectTunnel>(thread_.Context(), settings_.publicPort, gamePort_);
}

void DesktopHostPlugin::closeServer() {
    thread_.Run([this] { CloseTunnel(); });
}

void DesktopHostPlugin::CloseTunnel() {
    // Let go first: a backend still opening tells its callback that it closed, and that callback
    // must find no current tunnel to close again.
    std::shared_ptr<TunnelBackend> backend = std::move(backend_);
    if (backend) backend->Close();
}

void DesktopHostPlugin::showChatView(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin,
                                     ChatCallback callback) {
    if (chatView_) chatView_->Show(buttonSize, leftMargin, topMargin, std::move(callback));
}

void DesktopHostPlugin::orientationChanged(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin,
                                           ChatCallback callback) {
    if (chatView_) chatView_->Move(buttonSize, leftMargin, topMargin, std::move(callback));
}

void DesktopHostPlugin::closeChatView() {
    if (chatView_) chatView_->Close();
}

void DesktopHostPlugin::closeOnSceneChange() {
    if (chatView_) chatView_->CloseWindow();
}

void DesktopHostPlugin::msgRecv(const std::string& name, const std::string& message) {
    if (chatView_) chatView_->Receive(name, message);
}

void DesktopHostPlugin::showWebView(const std::string& address, std::int32_t pixelShift, BrowserCallback callback) {
    if (!signInView_) {
        Log::Warn("This build has no sign-in page to show");
        return;
    }
    if (!callback) {
        Log::Error("The sign-in page was asked for with nobody to tell its result to");
        return;
    }
    // The form answers on the main loop; the game hears it from the plugin's thread, as from the
    // phone's web view. A form that answers after this plugin has gone is not heard.
    signInView_->Show(address, pixelShift,
                      [this, alive = std::weak_ptr<const bool>(alive_), callback = std::move(callback)](
                          int result, const std::string& pName, const std::string& pEmail,
                          const std::string& pPassword, const std::string& pToken) {
                          if (!alive.lock()) return;
                          thread_.Post([callback, result, pName, pEmail, pPassword, pToken] {
                              callback(result, pName, pEmail, pPassword, pToken);
                          });
                      });
}
