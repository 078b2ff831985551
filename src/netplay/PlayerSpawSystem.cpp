#include "netplay/PlayerSpawSystem.h"

#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/NetRefereeCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"
#include "shot/PlayerSetup.h"

bool PlayerSpawSystem::OnServer(const char* operation) const {
    if (app().Service<NetworkServer>().active()) return true;
    Log::Warn("{} called where no server is active", operation);
    return false;
}

void PlayerSpawSystem::OnStartServer() {
    subscriptions_ += NetworkManegerLobby::S(app()).OnServerReadied.Subscribe([this](NetworkConnection& c) { SpawnPlayer(c); });
    subscriptions_ += NetworkManegerLobby::S(app()).PassRoomPlayers.Subscribe([this](const std::vector<int>& p) { GetPlayerList(p); });
    auto spawnHand = [this](NetworkIdentity* player, int seat) { SpawnHand(player, seat); };
    subscriptions_ += Game2PManeger::S(app()).OnDiskSpawn.Subscribe(spawnHand);
    subscriptions_ += Game4Maneger::S(app()).OnDiskSpawn.Subscribe(spawnHand);
    for (NetworkConnection* conn : app().Service<NetworkServer>().Connections())
        if (conn->isReady) SpawnPlayer(*conn);
}

// An opening hand only shows the player where it sits while the match loads; a connection that
// reports ready again later (or late) gets none.
void PlayerSpawSystem::SpawnPlayer(NetworkConnection& conn) {
    if (!OnServer("SpawnPlayer")) return;
    if (openingOver_) return;
    const int i = conn.connectionId;
    nextIndex = i;
    GameObject* point = S(app()).spawnPoints.At(i);
    if (!point) return;
    auto& server = app().Service<NetworkServer>();
    GameObject* hand = server.Instantiate(playerPrefabs, point->transform().position(), point->transform().rotation());
    if (!hand) {
        Log::Error("Cannot build the hand '{}'", playerPrefabs);
        return;
    }
    if (Transform* image = hand->transform().Find(kOpeningHandImage)) image->gameObject().SetActive(false);
    if (auto* setup = hand->GetComponent<PlayerSetup>()) setup->openingHand = true;
    server.Spawn(hand, &conn);
    playerInstances.emplace_back(hand);
}

void PlayerSpawSystem::SpawnHand(NetworkIdentity* passedNetId, int index) {
    if (!OnServer("SpawnHand")) return;
    auto& server = app().Service<NetworkServer>();
    if (GameObject* old = currentPlayerInstance.Get()) server.Destroy(old);
    currentPlayerInstance = nullptr;
    NetworkConnection* owner = passedNetId ? passedNetId->connectionToClient() : nullptr;
    if (!owner) {
        Log::Error("The striker of seat {} has no connection; no hand for it", index);
        return;
    }
    GameObject* point = S(app()).spawnPoints.At(index);
    if (!point) {
        Log::Error("Missinf spawn points for player {}", index);
        return;
    }
    GameObject* hand = server.Instantiate(playerPrefabs, point->transform().position(), point->transform().rotation());
    if (!hand) {
        Log::Error("Cannot build the hand '{}'", playerPrefabs);
        return;
    }
    currentPlayerInstance = hand;
    // The computer's turn: the host owns the hand, but its own player must not play it.
    if (NetRefereeCore* referee = app().FindObjectOfType<NetRefereeCore>(); referee && referee->PlayedByComputer(index))
        if (auto* setup = hand->GetComponent<PlayerSetup>()) setup->playedByComputer = true;
    server.Spawn(hand, owner);
    S(app()).OnPlayerSpawn.Raise(*hand);
}

void PlayerSpawSystem::GetPlayerList(const std::vector<int>&) {
    Invoke([this] { DestroyPlayers(); }, kOpeningHandsSeconds, "DestroyPlayers");
}

void PlayerSpawSystem::DestroyPlayers() {
    openingOver_ = true;
    auto& server = app().Service<NetworkServer>();
    for (const auto& h : playerInstances)
        if (GameObject* hand = h.Get()) server.Destroy(hand);
}
