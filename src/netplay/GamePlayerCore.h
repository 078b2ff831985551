#pragma once
// A connection's player during a networked match: its name, synchronised from the host, and on
// the copy the local peer owns, the match screen with the seats' names. Created by the lobby
// manager in place of the room player; it lives on from the lobby into the match scene.
//
// The game player list on every peer is the seat list reversed (the manager creates the players
// from the last seat down), so seat s sits at list position n - 1 - s.
#include <string>

#include "match/GameScreenCore.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/net/SyncVar.h"

class NetworkManegerLobby;

class GamePlayerCore : public NetworkBehaviour, public GameScreenCore {
public:
    static constexpr const char* kLoading = "Loading...";

    GamePlayerCore(int seats, float enableUiSeconds) : seats_(seats), enableUiSeconds_(enableUiSeconds) {}

    Handle<GameObject> gameUI;
    SyncVar<std::string> displayName{this, kLoading};

    int Seats() const { return seats_; }
    // Host only: elsewhere a warning and nothing else.
    void SetDisplayName(const std::string& name);
    // The local player's name lines from the peer's game player list (seat order).
    void UpdateNonPlayerUI();
    NetworkManegerLobby* Room();

    void OnEnable() override;
    void OnDisable() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnStartLocalPlayer() override;

protected:
    Component& ScreenComponent() override { return *this; }

private:
    void EnableUI();
    void LeaveGameList();

    int seats_;
    float enableUiSeconds_;
    Handle<NetworkManegerLobby> room_;
    Subscription disconnected_;
};
