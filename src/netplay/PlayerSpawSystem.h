#pragma once
// Brings the players' hands into a networked match. While the peers load the match scene each
// connection that reports ready gets an opening hand at the point of its connection number; a few
// seconds after the scene change those go, and from then on every turn's hand is built at the
// striking seat's point, owned by the striking player's connection, in place of the last one.
// Everything here runs on the host.
#include <cstdint>
#include <string>
#include <vector>

#include "netplay/SiblingOrderedPoints.h"
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Handle.h"
#include "platform/net/NetworkBehaviour.h"

class GameObject;
class NetworkConnection;
class NetworkIdentity;

class PlayerSpawSystem : public NetworkBehaviour {
public:
    // The opening hands go this long after the scene change, before the first turn's hand comes.
    static constexpr float kOpeningHandsSeconds = 4.5f;
    // Hidden on the host's copy of an opening hand.
    static constexpr const char* kOpeningHandImage = "Player_Ui/Canvas/Image";

    struct Statics {
        // Filled by the PlayerSpawnPoint markers; outlives the scenes.
        SiblingOrderedPoints spawnPoints;
        // Each turn's new hand, once it is spawned.
        ClassEvent<PlayerSpawSystem, GameObject&> OnPlayerSpawn;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // Template of the hand.
    std::string playerPrefabs;
    Handle<GameObject> currentPlayerInstance;
    std::vector<Handle<GameObject>> playerInstances;
    // The point of the last opening hand asked for.
    std::int32_t nextIndex = 0;

    static void AddSpawnPoint(App& app, GameObject& point) { S(app).spawnPoints.Add(point); }
    static void RemoveSpawnPoint(App& app, const GameObject& point) { S(app).spawnPoints.Remove(point); }

    // Server only. The opening hand of a connection that reported ready; none once the opening
    // hands have been removed.
    void SpawnPlayer(NetworkConnection& conn);
    // Server only. The hand of the turn at seat `index`, owned by the connection of `passedNetId`.
    void SpawnHand(NetworkIdentity* passedNetId, int index);
    void GetPlayerList(const std::vector<int>& players);
    void DestroyPlayers();

    // A client can report ready before this system exists; it gets its opening hand at start.
    void OnStartServer() override;
    void OnStopServer() override { subscriptions_.Clear(); }
    void OnDestroy() override { subscriptions_.Clear(); }

private:
    bool OnServer(const char* operation) const;

    bool openingOver_ = false;
    SubscriptionSet subscriptions_;
};
