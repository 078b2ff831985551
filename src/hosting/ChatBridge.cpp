#include "hosting/ChatBridge.h"

#include "hosting/ChatWindow.h"
#include "hosting/PluginController.h"
#include "model/HostingScreen.h"
#include "model/SoundPlayer.h"

void ChatBridge::Receive(const std::string& name, const std::string& line) {
    PlaySound(screen_.app(), "Notification", screen_.notificationVolume * PluginController::kNotificationShare);
    if (HostPlugin* plugin = PluginController::Plugin(screen_.app())) plugin->msgRecv(name, line);
}

ChatCallback ChatBridge::Sent() const {
    // The App outlives its hosting screen and the chat view that keeps this callback.
    return [app = &screen_.app()](const std::string& line) { HostingScreen::S(*app).onMsgSend.Raise(line); };
}

void ChatBridge::OpenForRoomPlayer(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin) {
    if (HostPlugin* plugin = PluginController::Plugin(screen_.app()))
        plugin->showChatView(buttonSize, leftMargin, topMargin, Sent());
}

void ChatBridge::MoveForGamePlayer() { screen_.StartCoroutine(MoveOnceKnown()); }

Routine ChatBridge::MoveOnceKnown() {
    while (!screen_.setChatUI) co_await NextFrame();
    if (HostPlugin* plugin = PluginController::Plugin(screen_.app()))
        plugin->orientationChanged(screen_.buttonSize, screen_.leftMargine, screen_.topMargine, Sent());
}

void ChatBridge::Close() {
    if (HostPlugin* plugin = PluginController::Plugin(screen_.app())) plugin->closeChatView();
    // The match's dialogs went with it: the next room's chat button answers again.
    if (matchDialogUp_) SetMatchDialogUp(false);
}

void ChatBridge::CloseWindow() {
    if (HostPlugin* plugin = PluginController::Plugin(screen_.app())) plugin->closeOnSceneChange();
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
