#include "hosting/ChatBridge.h"

#include "hosting/ChatWindow.h"
#include "hosting/HostPluginAccess.h"
#include "model/HostingScreen.h"
#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"

void ChatBridge::Receive(const std::string& name, const std::string& line) {
    PlaySound(screen_.owner.app(), "Notification", screen_.notificationVolume * kNotificationShare);
    if (HostPlugin* plugin = HostPluginAccess::Plugin(screen_.owner.app())) plugin->msgRecv(name, line);
}

ChatCallback ChatBridge::Sent() const {
    // The App outlives its hosting screen and the chat view that keeps this callback.
    return [app = &screen_.owner.app()](const std::string& line) { HostingScreen::S(*app).onMsgSend.Raise(line); };
}

void ChatBridge::OpenForRoomPlayer(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin) {
    if (HostPlugin* plugin = HostPluginAccess::Plugin(screen_.owner.app()))
        plugin->showChatView(buttonSize, leftMargin, topMargin, Sent());
}

void ChatBridge::MoveForGamePlayer() { screen_.owner.StartCoroutine(MoveOnceKnown()); }

Routine ChatBridge::MoveOnceKnown() {
    while (!screen_.placeKnown) co_await NextFrame();
    if (HostPlugin* plugin = HostPluginAccess::Plugin(screen_.owner.app()))
        plugin->orientationChanged(screen_.buttonSize, screen_.leftMargin, screen_.topMargin, Sent());
}

void ChatBridge::Close() {
    if (HostPlugin* plugin = HostPluginAccess::Plugin(screen_.owner.app())) plugin->closeChatView();
    // The match's dialogs went with it: the next room's chat button answers again.
    if (matchDialogUp_) SetMatchDialogUp(false);
}

void ChatBridge::CloseWindow() {
    if (HostPlugin* plugin = HostPluginAccess::Plugin(screen_.owner.app())) plugin->closeOnSceneChange();
}

void ChatBridge::SetMenuDialogUp(bool up) {
    if (up == menuDialogUp_) return;
    menuDialogUp_ = up;
    Block();
}

void ChatBridge::SetMatchDialogUp(bool up) {
    matchDialogUp_ = up;
    Block();
}

void ChatBridge::Block() {
    if (ChatWindow* chat = screen_.chatWindow.Get()) chat->SetBlocked(menuDialogUp_ || matchDialogUp_);
}
