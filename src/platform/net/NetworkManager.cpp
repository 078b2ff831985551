/*
 * Starts and stops the App's server and client services and supplies the default reactions to
 * their notifications. A host opens its server before connecting its in-process client, and stops
 * them in the reverse order. By default a connected client reports ready and may ask for a player,
 * which the server side answers by marking the connection ready and building one. A chosen stop
 * and a lost session meet in StopClient, where inClientDisconnect_ keeps the notification from
 * being repeated. Scene loads go through BeginSceneLoad, with or without a manager.
 */
#include "platform/net/NetworkManager.h"

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"

namespace {
struct ManagerStatics {
    Handle<NetworkManager> instance;
};
}  // namespace

NetworkManager* NetworkManager::Singleton(App& app) { return app.Statics<ManagerStatics>().instance.Get(); }

NetworkManager* NetworkManager::LinkedOrSingleton(GameObject* linked, App& app) {
    if (linked)
        if (auto* m = linked->GetComponent<NetworkManager>()) return m;
    return Singleton(app);
}

void NetworkManager::Awake() {
    auto& statics = app().Statics<ManagerStatics>();
    NetworkManager* current = statics.instance.Get();
    // A current manager already marked destroyed does not count, so the next scene's manager can
    // take over from it.
    if (current && current != this && !current->gameObject().Destroyed()) {
        Log::Warn("A second network manager '{}' destroys itself; '{}' stays in charge", gameObject().name,
                  current->gameObject().name);
        app().Destroy(&gameObject());
        return;
    }
    statics.instance = this;
    if (dontDestroyOnLoad) app().DontDestroyOnLoad(&gameObject());
}

NetworkServer& NetworkManager::server() const { return app().Service<NetworkServer>(); }
NetworkClient& NetworkManager::client() const { return app().Service<NetworkClient>(); }

bool NetworkManager::isNetworkActive() const { return server().active() || client().active(); }

bool NetworkManager::StartServer(std::uint16_t port) {
    App::Scope scope(app());
    if (!server().Start(port, listenOnEveryInterface)) return false;
    OnStartServer();
    return true;
}

bool NetworkManager::StartHost(std::uint16_t port) {
    App::Scope scope(app());
    if (!StartServer(port)) return false;
    OnStartHost();
    // The start notifications run before ConnectHost, so the game's setup is done before
    // connection 0 exists.
    OnStartClient();
    client().ConnectHost();
    return true;
}

void NetworkManager::StartClient(const std::string& host, std::uint16_t port) {
    App::Scope scope(app());
    OnStartClient();
    client().Connect(host, port);
}

void NetworkManager::StopHost() {
    App::Scope scope(app());
    OnStopHost();
    StopClient();
    StopServer();
}

void NetworkManager::StopServer() {
    App::Scope scope(app());
    if (!server().active()) return;
    // Called while the server is still up, so the game can tell whether it was running.
    OnStopServer();
    server().Stop();
    ReturnToOfflineScene();
}

void NetworkManager::StopClient() {
    App::Scope scope(app());
    if (!client().active()) return;
    // HandleClientDisconnect holds inClientDisconnect_ while it notifies, so a stop made from
    // there counts as a lost session.
    clientLeftByChoice_ = !inClientDisconnect_;
    OnStopClient();
    client().Stop();
    if (!inClientDisconnect_) {
        // The base OnClientDisconnect calls StopClient again; that inner call returns at the
        // active check, because the client has already stopped.
        inClientDisconnect_ = true;
        OnClientDisconnect();
        inClientDisconnect_ = false;
    }
    ReturnToOfflineScene();
}

void NetworkManager::ReturnToOfflineScene() {
    // A host stops its client first: the scene changes once the server has stopped too.
    if (offlineScene.empty() || isNetworkActive()) return;
    const SceneManager& scenes = app().Scenes();
    // During a load the destination counts, not the active scene: with the offline scene active
    // but a match loading, the offline scene is loaded again.
    if (scenes.Loading() ? scenes.LoadingSceneName() == offlineScene : scenes.ActiveSceneName() == offlineScene) return;
    BeginSceneLoad(app(), offlineScene);
}

void NetworkManager::HandleClientDisconnect() {
    App::Scope scope(app());
    clientLeftByChoice_ = false;
    inClientDisconnect_ = true;
    OnClientDisconnect();
    inClientDisconnect_ = false;
    if (client().active()) StopClient();
}

void NetworkManager::ServerChangeScene(const std::string& scenePath) { server().ChangeScene(scenePath); }

void NetworkManager::OnServerDisconnect(NetworkConnection& conn) {
    // Walks a copy, since destroying an object can change the owned set; Find skips ids whose
    // object is already gone.
    for (std::uint32_t netId : std::set<std::uint32_t>(conn.owned()))
        if (NetworkIdentity* id = server().Find(netId)) server().Destroy(&id->gameObject());
}

void NetworkManager::OnServerReady(NetworkConnection& conn) { server().SetClientReady(conn); }

void NetworkManager::OnServerAddPlayer(NetworkConnection& conn) {
    if (playerTemplate.empty()) return;
    GameObject* player = server().Instantiate(playerTemplate);
    if (!player) return;
    // A player the server did not accept would otherwise stay behind in the scene with no
    // connection.
    if (!server().AddPlayerForConnection(conn, player)) app().Destroy(player);
}

void NetworkManager::OnServerRejoin(NetworkConnection& conn, const std::string&, const std::string&) {
    Log::Info("Refused {}: it asked for a seat back, and this host holds none", conn.Describe());
    conn.Refuse(ByeKind::Other, "this host holds no seat to come back to");
}

void NetworkManager::OnClientConnect() {
    // Ready goes first, so the host hears that the scene is loaded before it is asked for a
    // player.
    client().Ready();
    if (autoCreatePlayer) client().AddPlayer();
}

void NetworkManager::OnClientDisconnect() { StopClient(); }

void NetworkManager::OnClientSceneChanged() { client().Ready(); }

// The path is taken by value because a suspended routine can outlive the caller's string.
Routine NetworkManager::LoadSceneRoutine(std::string scenePath) {
    auto op = app().Scenes().LoadSceneAsync(scenePath);
    if (!op) co_return;
    co_await WaitUntil([op] { return op->isDone; });
}

void NetworkManager::BeginSceneLoad(App& app, const std::string& scenePath) {
    NetworkManager* m = Singleton(app);
    // Searching backwards from position 0 can match at the start alone: prefix "Menu" fits
    // "Menu/Main" but not "Game/Menu".
    if (m && !m->reloadScenePrefix.empty() && scenePath.rfind(m->reloadScenePrefix, 0) == 0) m->OnSceneReload(scenePath);
    // The notification may have destroyed the manager: its routine still starts the load at once.
    m = Singleton(app);
    // With no manager able to run a routine, the load is requested directly, so the scene change
    // does not depend on one.
    if (m && m->isActiveAndEnabled())
        m->StartCoroutine(m->LoadSceneRoutine(scenePath));
    else
        app.Scenes().LoadSceneAsync(scenePath);
}
