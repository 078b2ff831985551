/*
 * Gives the network tests a room of peers that all run inside the test process. Each peer builds
 * an App, registers the same scenes and templates in it, and adds a manager that notes the
 * callbacks it gets. A rig starts one peer as host, keeps the port it got, then joins clients to
 * that port, stepping frames until the new peer holds its player. Tokens record the hooks and
 * remote calls they receive, so a test can act on one peer's copy and read the result from
 * another's. Host has to run before Join, because Join connects to the port that Host stored.
 */
#pragma once
// A host and clients in one process, each its own App with its own data folder, joined over
// loopback TCP and stepped in turn. Every wait is bounded in frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/SyncVar.h"
#include "support/PeerRig.h"
#include "support/StepUntil.h"
#include "support/TestApp.h"

namespace nettest {

inline const char* kLobby = "Assets/Scenes/Lobby";
inline const char* kMatch = "Match";

// A networked test object: three synchronised values (two with hooks), calls of every kind.
class Token : public NetworkBehaviour {
public:
    SyncVar<std::int32_t> score{this, 0, &Token::OnScore};
    SyncVar<std::string> label{this, "none", &Token::OnLabel};
    SyncVar<bool> flag{this, false};

    static constexpr Range kAddable{-1000, 1000};
    static constexpr std::size_t kLongestSaying = 4096;
    // Runs Add on the host's copy, not the caller's: after an owning client calls CmdAdd(5), the
    // host's added is 5 and the client's own stays 0.
    Command<std::int32_t> CmdAdd{this, "CmdAdd", &Token::Add, {kAddable}};
    Command<GameObject*> CmdPoint{this, "CmdPoint", &Token::Point};
    ClientRpc<std::string> RpcSay{this, "RpcSay", &Token::Say, {MostBytes{kLongestSaying}}};
    ClientRpc<GameObject*> RpcRef{this, "RpcRef", &Token::Ref};
    // Given a connection and a number, the call goes to that connection; given the number alone,
    // it goes to the token's owner.
    TargetRpc<std::int32_t> TargetPing{this, "TargetPing", &Token::Ping, {Range{0, 1000}}};

    // Old and new value of each hook call, in order. A client that builds the token at 0, takes 8
    // from the spawn and then 9 from a later change ends with {0, 8} and {8, 9}.
    std::vector<std::pair<std::int32_t, std::int32_t>> scoreHooks;
    std::vector<std::string> labelHooks;
    std::vector<std::string> said;
    std::vector<std::int32_t> pings;
    // Null references are stored as entries too, so the size counts calls; pointed cannot tell a
    // null argument from no call.
    std::vector<GameObject*> refs;
    // A running sum rather than the last value, so a command that ran twice, or one that should
    // have been dropped, shows up in the total.
    std::int32_t added = 0;
    GameObject* pointed = nullptr;
    int startServer = 0, stopServer = 0, startClient = 0, stopClient = 0, startLocal = 0, startAuth = 0, stopAuth = 0;

    void OnStartServer() override { ++startServer; }
    void OnStopServer() override { ++stopServer; }
    void OnStartClient() override { ++startClient; }
    void OnStopClient() override { ++stopClient; }
    void OnStartLocalPlayer() override { ++startLocal; }
    void OnStartAuthority() override { ++startAuth; }
    void OnStopAuthority() override { ++stopAuth; }

private:
    void OnScore(std::int32_t was, std::int32_t now) { scoreHooks.push_back({was, now}); }
    void OnLabel(const std::string&, const std::string& now) { labelHooks.push_back(now); }
    void Add(std::int32_t n) { added += n; }
    void Point(GameObject* o) { pointed = o; }
    void Say(const std::string& s) { said.push_back(s); }
    void Ref(GameObject* o) { refs.push_back(o); }
    void Ping(std::int32_t n) { pings.push_back(n); }
};

// Mirrors what the game's lobby manager does with connection numbers.
enum class Numbering { None, ResetCounter, Queue };

class TestManager : public NetworkManager {
public:
    Numbering numbering = Numbering::None;
    // Left empty, it turns nobody away; otherwise returning true disconnects the new connection.
    std::function<bool(NetworkConnection&)> refuse;
    std::vector<int> serverConnects, serverDisconnects, serverReadies, addPlayers;
    std::vector<std::string> reloads, serverScenes;
    int clientConnects = 0, clientDisconnects = 0, clientScenes = 0, startServer = 0, stopServer = 0, startClient = 0,
        stopClient = 0;

    void OnServerConnect(NetworkConnection& conn) override {
        // Noted before the refusal check, so refused connections are listed as well.
        serverConnects.push_back(conn.connectionId);
        if (refuse && refuse(conn)) conn.Disconnect();
    }
    void OnServerDisconnect(NetworkConnection& conn) override {
        serverDisconnects.push_back(conn.connectionId);
        // Both numbering modes act only for a connection that had a player, and playerObject() is
        // read before the base handler runs.
        if (conn.playerObject() && numbering == Numbering::ResetCounter) server().Transport().ResetCounter();
        if (conn.playerObject() && numbering == Numbering::Queue) server().Transport().QueueForReuse(conn.connectionId);
        NetworkManager::OnServerDisconnect(conn);
    }
    void OnServerReady(NetworkConnection& conn) override {
        NetworkManager::OnServerReady(conn);
        serverReadies.push_back(conn.connectionId);
    }
    void OnServerAddPlayer(NetworkConnection& conn) override {
        addPlayers.push_back(conn.connectionId);
        NetworkManager::OnServerAddPlayer(conn);
    }
    std::function<void(const std::string&)> whenSceneChanged;
    void OnServerSceneChanged(const std::string& path) override {
        // Stored before the callback runs, so whenSceneChanged already finds its own path in
        // serverScenes.
        serverScenes.push_back(path);
        if (whenSceneChanged) whenSceneChanged(path);
    }
    void OnClientConnect() override {
        ++clientConnects;
        NetworkManager::OnClientConnect();
    }
    void OnClientDisconnect() override {
        ++clientDisconnects;
        NetworkManager::OnClientDisconnect();
    }
    void OnClientSceneChanged() override {
        ++clientScenes;
        NetworkManager::OnClientSceneChanged();
    }
    void OnStartServer() override { ++startServer; }
    void OnStopServer() override { ++stopServer; }
    void OnStartClient() override { ++startClient; }
    void OnStopClient() override { ++stopClient; }
    void OnSceneReload(const std::string& path) override { reloads.push_back(path); }
};

// Serves both template names, so a Player and a Token carry the same components and TokenOf works
// on either.
inline GameObject* BuildToken(App& app, const char* name) {
    GameObject* o = app.CreateObject(name);
    o->AddComponent<NetworkIdentity>();
    o->AddComponent<Token>();
    return o;
}

// One App with the test scenes and templates, and a manager that survives scene loads.
class Peer {
public:
    Peer() {
        App& a = t_.app();
        a.Scenes().Register(kLobby, [](App& app) { app.CreateObject("lobby marker"); });
        a.Scenes().Register(kMatch, [](App& app) { app.CreateObject("match marker"); });
        a.TemplatesRegistry().Register("Player", [](App& app) { return BuildToken(app, "Player"); });
        a.TemplatesRegistry().Register("Token", [](App& app) { return BuildToken(app, "Token"); });
        a.Scenes().LoadScene(kLobby);
        a.Frame(kFixedStep);
        // Created after the lobby load and one frame, so the manager is not there to see the first
        // load.
        manager = a.CreateObject("NetworkManager")->AddComponent<TestManager>();
        manager->playerTemplate = "Player";
        manager->reloadScenePrefix = kLobby;
        // The client keeps its own list of templates it accepts, apart from the App's registry: a
        // spawn naming one that is not on it is logged and ignored.
        a.Service<NetworkClient>().RegisterTemplate("Player");
        a.Service<NetworkClient>().RegisterTemplate("Token");
    }
    App& app() { return t_.app(); }
    NetworkServer& server() { return app().Service<NetworkServer>(); }
    NetworkClient& client() { return app().Service<NetworkClient>(); }
    MemoryLogSink& log() { return app().LogSink(); }
    // On a host this gives the server's object, on a pure client the client's copy. Null means the
    // id is unknown here or the object has no Token, which tests use to wait for spawns and
    // despawns.
    Token* TokenOf(std::uint32_t netId) {
        GameObject* o = server().active() ? server().FindObject(netId) : client().FindObject(netId);
        return o ? o->GetComponent<Token>() : nullptr;
    }
    // The numbers of the host's connections that are in (handshake done), in order.
    std::vector<int> ConnectionIds() { return ConnectionIdsOf(server()); }
    Token* LocalPlayer() {
        GameObject* o = client().LocalPlayer();
        return o ? o->GetComponent<Token>() : nullptr;
    }

    TestManager* manager = nullptr;
    bool frozen = false;

private:
    TestApp t_;
};

class Rig : public PeerRig<Peer> {
public:
    Peer& Host(int maxConnections = 4, Numbering numbering = Numbering::None) {
        Peer& h = Add();
        h.manager->maxConnections = maxConnections;
        h.manager->numbering = numbering;
        // Port 0 lets the system pick a free port, which is why the real one is read back
        // afterwards.
        EXPECT_TRUE(h.manager->StartHost(0));
        port = h.server().Port();
        Until([&] { return h.LocalPlayer() != nullptr; });
        return h;
    }
    // A client that has joined and holds its player.
    Peer& Join() {
        Peer& c = Add();
        c.manager->StartClient("127.0.0.1", port);
        // A timeout marks the test failed but does not end it: the peer is still returned, and its
        // LocalPlayer() may be null.
        EXPECT_TRUE(Until([&] { return c.LocalPlayer() != nullptr; })) << "the client never got its player";
        return c;
    }
};

}  // namespace nettest
