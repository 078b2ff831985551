/*
 * Takes a hosting from the request to a running host. Without a plugin, Host opens the room at
 * once; with one, it asks for an address and starts WaitRoomId, which polls the replies once a
 * frame and passes the answer to HandleReply. Both paths start the host through StartRoomHost.
 * Once the dialog is up, a failure ends in an error image and the menu's kBack, while success
 * leaves the menu alone. The count in hosting_ tells the current wait from older ones.
 */
#include "hosting/RoomHosting.h"

#include "frontend/AdsController.h"
#include "frontend/MainMenu.h"
#include "hosting/HostPlugin.h"
#include "hosting/HostPluginAccess.h"
#include "hosting/os/LanAddress.h"
#include "hosting/PluginReplies.h"
#include "hosting/RoomIdCodec.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

NetworkManager* RoomHosting::LobbyManager() const {
    return NetworkManager::LinkedOrSingleton(screen_.lobbyManager.Get(), screen_.owner.app());
}

void RoomHosting::SetMenuAnime(int value) {
    if (GameObject* menu = screen_.mainUi.Get())
        if (auto* a = menu->GetComponent<Animator>()) a->SetInteger(MainMenu::kAnimeInt, value);
}

// Shows one image and hides the rest, so callers need not hide the previous one. An index past the
// end of the list hides them all.
void RoomHosting::ShowDialogImage(int index) {
    const auto& images = screen_.dialogImages;
    for (int i = 0; i < static_cast<int>(images.size()); ++i)
        if (GameObject* image = images[i].Get()) image->SetActive(i == index);
}

void RoomHosting::Host(int players) {
    App& app = screen_.owner.app();
    NetworkManager* manager = LobbyManager();
    if (!manager) {
        Log::Error("A room for {} players cannot be hosted: this scene has no lobby manager", players);
        return;
    }
    // Checked before anything is touched: the dialog and maxConnections may belong to the room
    // already running.
    if (manager->isNetworkActive()) {
        Log::Warn("A room for {} players is not hosted: this peer already hosts or joins one", players);
        return;
    }
    HostPlugin* plugin = HostPluginAccess::Plugin(app);
    if (!plugin) {
        HostWithoutPlugin(*manager, players);
        return;
    }
    AdsController::ShowInterstitial(app);
    // Set now, since the reply that later starts the host carries no player count.
    manager->maxConnections = players;
    if (screen_.dialogPanel) screen_.dialogPanel->SetActive(true);
    // The text of an earlier room must not sit under this one's waiting image.
    if (Text* t = screen_.dialogText.Get()) t->text.clear();
    if (screen_.lanAddressText) screen_.lanAddressText->gameObject().SetActive(false);
    ShowDialogImage(kWaitingImage);
    // Ends an earlier wait even if the request below fails. If Host runs again before the first
    // reply, hosting_ goes from 1 to 2, and the routine holding 1 leaves its loop at its next
    // check.
    unsigned hosting = ++hosting_;
    // Making the callback also empties the reply slot, so the new wait cannot pick up a leftover
    // answer.
    if (!plugin->getRoomId(HostPluginAccess::Replies(app).RoomIdCallbackInto())) {
        Log::Error("The host plugin could not be asked for a room ID");
        ShowDialogImage(kCallFailedImage);
        SetMenuAnime(MainMenu::kBack);
        return;
    }
    screen_.owner.StartCoroutine(WaitRoomId(hosting));
}

void RoomHosting::HostWithoutPlugin(NetworkManager& manager, int players) {
    if (screen_.dialogPanel) screen_.dialogPanel->SetActive(true);
    manager.maxConnections = players;
    // Shown ahead of the start, and replaced below if the start fails.
    ShowDialogImage(kRoomOpenImage);
    if (players == 2) roomId_ = kFixedRoomId;
    if (!StartRoomHost(manager)) {
        ShowDialogImage(kServerErrorImage);
        SetMenuAnime(MainMenu::kBack);
    }
}

Routine RoomHosting::WaitRoomId(unsigned hosting) {
    // No time-out: the tunnel answers when it answers. A later hosting takes over the wait.
    while (hosting == hosting_) {
        // Take empties the slot, so a reply is handled once. The loop condition was checked in
        // this same frame, so an outdated routine never gets here to take a newer hosting's reply.
        if (std::optional<std::string> reply = HostPluginAccess::Replies(screen_.owner.app()).roomId.Take()) {
            HandleReply(RoomIdCodec::ReadHostReply(*reply));
            co_return;
        }
        co_await NextFrame();
    }
}

// Only a room that really started returns early; every other outcome falls through to the last
// line, which sends the menu back.
void RoomHosting::HandleReply(const HostReply& reply) {
    switch (reply.kind) {
        case HostReply::Kind::HotsPot: ShowDialogImage(kHotsPotImage); break;
        case HostReply::Kind::VersionError: ShowDialogImage(kVersionErrorImage); break;
        case HostReply::Kind::ServerError: ShowDialogImage(kServerErrorImage); break;
        case HostReply::Kind::RoomOpen: {
            // Looked up afresh, because frames have passed since Host and the manager it found may
            // be gone.
            NetworkManager* manager = LobbyManager();
            roomId_ = reply.roomId;
            if (manager && StartRoomHost(*manager)) {
                ShowDialogImage(kRoomOpenImage);
                if (Text* t = screen_.dialogText.Get()) t->text = kShareRoomId + roomId_;
                ShowLanAddress(roomId_);
                return;
            }
            if (!manager) Log::Error("The room cannot open: the lobby manager is gone");
            // Nobody may be let through a tunnel to a room that is not there.
            CloseTunnel();
            roomId_.clear();
            ShowDialogImage(kServerErrorImage);
            break;
        }
    }
    SetMenuAnime(MainMenu::kBack);
}

bool RoomHosting::StartRoomHost(NetworkManager& manager) {
    App& app = screen_.owner.app();
    HostPlugin* plugin = HostPluginAccess::Plugin(app);
    // A tunnel brings its players in from this machine, and a game port open to the network
    // beside it would let anybody past it. Without one, players reach the game port directly.
    manager.listenOnEveryInterface = plugin == nullptr;
    if (!manager.StartHost(HostPluginAccess::Tunnel(app).gamePort)) {
        Log::Error("The room cannot open: the game port cannot be had");
        return false;
    }
    // The port is known only once the host has started: with a gamePort setting of 0 the transport
    // picks one, so the plugin gets the server's actual port and not the setting.
    if (plugin) plugin->SetGamePort(manager.server().Port());
    return true;
}

void RoomHosting::ShowLanAddress(const std::string& roomId) {
    Text* t = screen_.lanAddressText.Get();
    if (!t) return;
    bool direct = HostPluginAccess::Tunnel(screen_.owner.app()).mode == TunnelSettings::Mode::Direct;
    t->gameObject().SetActive(direct);
    // The room ID's port is the tunnel's public port, the one players on this network reach too.
    if (direct) t->text = "On this network: " + LanAddress::Find() + ":" + roomId.substr(1);
}

void RoomHosting::CloseTunnel() {
    if (HostPlugin* plugin = HostPluginAccess::Plugin(screen_.owner.app())) plugin->closeServer();
}
