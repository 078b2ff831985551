#include "netplay/GamePlayerCore.h"

#include "model/PlayerName.h"
#include "netplay/NetworkManegerLobby.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/net/NetworkServer.h"

NetworkManegerLobby* GamePlayerCore::Room() {
    if (!room_) room_ = NetworkManegerLobby::Of(app());
    return room_.Get();
}

void GamePlayerCore::SetDisplayName(const std::string& name) {
    if (!app().Service<NetworkServer>().active()) {
        Log::Warn("SetDisplayName called where no server is active");
        return;
    }
    displayName = name;
}

void GamePlayerCore::UpdateNonPlayerUI() {
    NetworkManegerLobby* room = Room();
    if (!room) return;
    const auto& list = room->GameList(seats_);
    if (!isLocalPlayer()) {
        for (const auto& h : list)
            if (GamePlayerCore* p = h.Get(); p && p->isLocalPlayer()) return p->UpdateNonPlayerUI();
        return;
    }
    const int n = static_cast<int>(list.size());
    for (int seat = 0; seat < n; ++seat)
        if (GamePlayerCore* p = list[static_cast<std::size_t>(n - 1 - seat)].Get()) ShowName(seat, p->displayName.Value());
}

void GamePlayerCore::OnEnable() {
    ApplySafeArea();
    disconnected_ = NetworkManegerLobby::S(app()).OnClientDisConnected.Subscribe([this] {
        LeaveGameList();
        app().Destroy(&gameObject());
    });
}

void GamePlayerCore::OnDisable() { disconnected_ = {}; }

void GamePlayerCore::LeaveGameList() {
    if (NetworkManegerLobby* room = Room())
        std::erase_if(room->GameList(seats_), [this](const Handle<GamePlayerCore>& h) { return h.Get() == this; });
}

void GamePlayerCore::OnStartClient() {
    app().DontDestroyOnLoad(&gameObject());
    if (NetworkManegerLobby* room = Room()) room->GameList(seats_).push_back(Handle<GamePlayerCore>(this));
    UpdateNonPlayerUI();
}

void GamePlayerCore::OnStopClient() { LeaveGameList(); }

void GamePlayerCore::OnStartLocalPlayer() {
    gameObject().name = app().Prefs().GetString(PlayerName::kNameKey);
    UpdateNonPlayerUI();
    Invoke([this] { EnableUI(); }, enableUiSeconds_, "EnableUI");
}

void GamePlayerCore::EnableUI() {
    if (GameObject* ui = gameUI.Get()) ui->SetActive(true);
    UpdateNonPlayerUI();
}
