#include "netplay/CameraSpawSystem.h"
#include "netplay/NetworkManegerLobby.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkServer.h"

void CameraSpawSystem::SpawnCamera(NetworkConnection& conn) {
    auto& server = app().Service<NetworkServer>();
    if (!server.active()) {
        Log::Warn("SpawnCamera called where no server is active");
        return;
    }
    const int i = conn.connectionId;
    nextCamIndex = i;
    GameObject* point = S(app()).camSpawnPoints.At(i);
    if (!point) {
        Log::Error("Missinf spawn points for player {}", i);
        return;
    }
    GameObject* camera = server.Instantiate(cameraPrefabs, point->transform().position(), point->transform().rotation());
    if (!camera) return;
    server.Spawn(camera, &conn);
}

void CameraSpawSystem::OnStartServer() {
    // Each connection that reports its match scene loaded from now on gets its camera then.
    readied_ = NetworkManegerLobby::S(app()).OnServerReadied.Subscribe([this](NetworkConnection& conn) { SpawnCamera(conn); });
    for (NetworkConnection* conn : app().Service<NetworkServer>().Connections())
        if (conn->isReady) SpawnCamera(*conn);
}
