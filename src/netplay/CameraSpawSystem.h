#pragma once
// Gives every player of a match a camera at its side of the board. Spawned on the server when the
// match scene has loaded; as each connection reports its scene loaded, the lobby manager's ready
// notification arrives in SpawnCamera, which builds that connection's camera at the camera point
// of its connection number and hands it to the connection. The cameras stay for the whole match.
#include <cstdint>
#include <string>

#include "netplay/SiblingOrderedPoints.h"
#include "platform/core/App.h"
#include "platform/net/NetworkBehaviour.h"

class GameObject;
class NetworkConnection;

class CameraSpawSystem : public NetworkBehaviour {
public:
    struct Statics {
        // Filled by the CameraSpawnPoint markers; outlives the scenes.
        SiblingOrderedPoints camSpawnPoints;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // Template of the player's camera.
    std::string cameraPrefabs;
    // The point of the last camera asked for.
    std::int32_t nextCamIndex = 0;

    static void AddSpawnPoint(App& app, GameObject& point) { S(app).camSpawnPoints.Add(point); }
    static void RemoveSpawnPoint(App& app, const GameObject& point) { S(app).camSpawnPoints.Remove(point); }

    // Server only. The camera of `conn`, at the point of its connection number, owned by it.
    void SpawnCamera(NetworkConnection& conn);

    // A client can finish loading the match scene before the host does and so report ready before
    // this system exists; such connections get their cameras as soon as it starts.
    void OnStartServer() override;
    void OnStopServer() override { readied_.Reset(); }
    void OnDestroy() override {
        readied_.Reset();
        nextCamIndex = 0;
    }

private:
    Subscription readied_;
};
