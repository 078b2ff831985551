#pragma once
// The game's entry to the network: start and stop a host or a client, and the notifications a
// game's manager overrides to run its rooms. One live manager per App (Singleton); the layer's
// server and client live on as App services, so a manager that goes with its scene hands over to
// the next scene's manager without dropping anybody.
//
// Every scene change the layer performs (on the host when it changes scene, on each client when
// told to) runs the manager's LoadSceneRoutine; the layer itself notices the load's end through
// the scene manager, so a routine that ends early (its manager destroyed itself) loses nothing.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class App;
class NetworkClient;
class NetworkConnection;
class NetworkServer;

class NetworkManager : public Component {
public:
    // Room size, read by the game's own connect rule (the layer refuses nobody by itself).
    int maxConnections = 4;
    // Scenes whose path starts with this (the game's menu scene) bring their own manager: the layer
    // calls OnSceneReload when any peer begins to load one. Empty: never.
    std::string reloadScenePrefix;
    // Built for each connection by the default OnServerAddPlayer; empty: no player.
    std::string playerTemplate;
    bool autoCreatePlayer = true;
    // The manager normally outlives the scene it was placed in.
    bool dontDestroyOnLoad = true;
    // The server listens on 127.0.0.1 only, where a tunnel on this machine brings the players in;
    // on every interface where players reach its port directly.
    bool listenOnEveryInterface = false;
    // Where a peer goes once its host or client has stopped while it is somewhere else (the
    // game's menu scene, away in a match): loaded as the layer's own scene changes are. Empty: the
    // peer stays where it is.
    std::string offlineScene;

    static NetworkManager* Singleton(App& app);
    // The manager on `linked` (a screen's reference to it), or the App's one when there is none.
    static NetworkManager* LinkedOrSingleton(GameObject* linked, App& app);

    // Port 0 listens on any free port (server().Port() tells which). False if it cannot listen.
    bool StartHost(std::uint16_t port);
    bool StartServer(std::uint16_t port);
    void StartClient(const std::string& host, std::uint16_t port);
    void StopHost();
    // The client's last stop was asked for on this peer (a player leaving), not a lost connection.
    bool ClientLeftByChoice() const { return clientLeftByChoice_; }
    void StopServer();
    void StopClient();
    bool isNetworkActive() const;

    NetworkServer& server() const;
    NetworkClient& client() const;

    // Server-driven scene change; overridable so a game can set up its match before every peer
    // switches. The base starts the change (NetworkServer::ChangeScene).
    virtual void ServerChangeScene(const std::string& scenePath);

    // --- notifications (overrides normally call the base where it does something) -------------
    // A client has connected (handshake done). Calling conn.Disconnect() here refuses it.
    virtual void OnServerConnect(NetworkConnection& conn) { (void)conn; }
    // A connection has closed, whether or not it owned a player. Base: destroys what it owned.
    // Connections that never owned a player give their number back to the transport afterwards.
    virtual void OnServerDisconnect(NetworkConnection& conn);
    // A connection reports its scene loaded. Base: marks it ready, which sends it every object.
    virtual void OnServerReady(NetworkConnection& conn);
    // A client asks for its player. Base: builds playerTemplate and adds it for the connection.
    virtual void OnServerAddPlayer(NetworkConnection& conn);
    // A client asks for a seat it held before its connection dropped, in place of a new player.
    // Base: refuses it, as a host with no seats to hold.
    virtual void OnServerRejoin(NetworkConnection& conn, const std::string& name, const std::string& token);
    // The host has finished loading a scene it changed to.
    virtual void OnServerSceneChanged(const std::string& scenePath) { (void)scenePath; }
    // The client is in. Base: reports ready and, with autoCreatePlayer, asks for a player.
    virtual void OnClientConnect();
    // The client's session ended (host gone, refused, could not connect). Base: StopClient.
    virtual void OnClientDisconnect();
    // The client finished a scene the host changed to. Base: reports ready.
    virtual void OnClientSceneChanged();
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    virtual void OnStartHost() {}
    virtual void OnStopHost() {}
    // This peer begins to load a scene under reloadScenePrefix.
    virtual void OnSceneReload(const std::string& scenePath) { (void)scenePath; }
    // Loads a scene for the layer. Base: loads it in the background and waits until it is done.
    virtual Routine LoadSceneRoutine(std::string scenePath);

    void Awake() override;

    // --- internal ------------------------------------------------------------------------------
    // Runs the scene-reload notification and the loading routine of the App's manager (or loads
    // plainly without one).
    static void BeginSceneLoad(App& app, const std::string& scenePath);
    // The client's session ended from the other side.
    void HandleClientDisconnect();

private:
    // Nothing runs any more: back to offlineScene unless this peer is there or on its way.
    void ReturnToOfflineScene();

    bool inClientDisconnect_ = false;
    bool clientLeftByChoice_ = false;
};
