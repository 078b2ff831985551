#include "hosting/RoomHosting.h"

#include "frontend/AdsController.h"
#include "frontend/MainMenu.h"
#include "hosting/HostPlugin.h"
#include "hosting/os/LanAddress.h"
#include "hosting/PluginController.h"
#include "hosting/PluginReplies.h"
#include "hosting/RoomIdCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Text.h"

void RoomHosting::ShowDialogImage(int index) {
    const auto& images = screen_.dialogeImages;
    for (int i = 0; i < static_cast<int>(images.size()); ++i)
        if (GameObject* image = images[i].Get()) image->SetActive(i == index);
}

void RoomHosting::Host(int players) {
    App& app = screen_.app();
    NetworkManager* manager = screen_.LobbyManager();
    if (!manager) {
        Log::Error("A room for {} players cannot be hosted: this scene has no lobby manager", players);
        return;
    }
    if (manager->isNetworkActive()) {
        Log::Warn("A room for {} players is not hosted: this peer already hosts or joins one", players);
        return;
    }
    HostPlugin* plugin = PluginController::Plugin(app);
    if (!plugin) {
        HostWithoutPlugin(*manager, players);
        return;
    }
    AdsController::ShowInterstitial(app);
    manager->maxConnections = players;
    if (screen_.roomIdDialogPanel) screen_.roomIdDialogPanel->SetActive(true);
    // The text of an earlier room must not sit under this one's waiting image.
    if (Text* t = screen_.dialogTextField.Get()) t->text.clear();
    if (screen_.lanAddressText) screen_.lanAddressText->gameObject().SetActive(false);
    ShowDialogImage(PluginController::kWaitingImage);
    unsigned hosting = ++hosting_;
    if (!plugin->getRoomId(PluginController::Replies(app).RoomIdCallbackInto())) {
        Log::Error("The host plugin could not be asked for a room ID");
        ShowDialogImage(PluginController::kCallFailedImage);
        screen_.SetMenuAnime(MainMenu::kBack);
        return;
    }
    screen_.StartCoroutine(WaitRoomId(hosting));
}

void RoomHosting::HostWithoutPlugin(NetworkManager& manager, int players) {
    if (screen_.roomIdDialogPanel) screen_.roomIdDialogPanel->SetActive(true);
    manager.maxConnections = players;
    ShowDialogImage(PluginController::kRoomOpenImage);
    if (players == 2) roomId_ = PluginController::kFixedRoomId;
    if (!StartRoomHost(manager)) {
        ShowDialogImage(PluginController::kServerErrorImage);
        screen_.SetMenuAnime(MainMenu::kBack);
    }
}

Routine RoomHosting::WaitRoomId(unsigned hosting) {
    // No time-out: the tunnel answers when it answers. A later hosting takes over the wait.
    while (hosting == hosting_) {
        if (std::optional<std::string> reply = PluginController::Replies(screen_.app()).roomId.Take()) {
            HandleReply(RoomIdCodec::ReadHostReply(*reply));
            co_return;
        }
        co_await NextFrame();
    }
}

void RoomHosting::HandleReply(const HostReply& reply) {
    switch (reply.kind) {
        case HostReply::Kind::HotsPot: ShowDialogImage(PluginController::kHotsPotImage); break;
        case HostReply::Kind::VersionError: ShowDialogImage(PluginController::kVersionErrorImage); break;
        case HostReply::Kind::ServerError: ShowDialogImage(PluginController::kServerErrorImage); break;
        case HostReply::Kind::RoomOpen: {
            NetworkManager* manager = screen_.LobbyManager();
            roomId_ = reply.roomId;
            if (manager && StartRoomHost(*manager)) {
                ShowDialogImage(PluginController::kRoomOpenImage);
                if (Text* t = screen_.dialogTextField.Get()) t->text = PluginController::kShareRoomId + roomId_;
                ShowLanAddress(roomId_);
                return;
            }
            if (!manager) Log::Error("The room cannot open: the lobby manager is gone");
            // Nobody may be let through a tunnel to a room that is not there.
            CloseTunnel();
            roomId_.clear();
            ShowDialogImage(PluginController::kServerErrorImage);
            break;
        }
    }
    screen_.SetMenuAnime(MainMenu::kBack);
}

bool RoomHosting::StartRoomHost(NetworkManager& manager) {
    App& app = screen_.app();
    HostPlugin* plugin = PluginController::Plugin(app);
    // A tunnel brings its players in from this machine, and a game port open to the network
    // beside it would let anybody past it. Without one, players reach the game port directly.
    manager.listenOnEveryInterface = plugin == nullptr;
    if (!manager.StartHost(PluginController::Tunnel(app).gamePort)) {
        Log::Error("The room cannot open: the game port cannot be had");
        return false;
    }
    if (plugin) plugin->SetGamePort(manager.server().Port());
    return true;
}

void RoomHosting::ShowLanAddress(const std::string& roomId) {
    Text* t = screen_.lanAddressText.Get();
    if (!t) return;
    bool direct = PluginController::Tunnel(screen_.app()).mode == TunnelSettings::Mode::Direct;
    t->gameObject().SetActive(direct);
    // The room ID's port is the tunnel's public port, the one players on this network reach too.
    if (direct) t->text = "On this network: " + LanAddress::Find() + ":" + roomId.substr(1);
}

void RoomHosting::CloseTunnel() {
    if (HostPlugin* plugin = PluginController::Plugin(screen_.app())) plugin->closeServer();
}
