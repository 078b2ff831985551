#pragma once
// A peer's client, one per App (App::Service<NetworkClient>()): either a TCP connection to a
// host, or, on the host, the in-process client that shares the server's objects. It builds the
// objects the host spawns (from templates registered here), applies their synchronised values,
// runs their client calls and follows the host's scene changes.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/net/Liveness.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/TcpClientTransport.h"

class App;
class NetworkIdentity;

class NetworkClient {
public:
    explicit NetworkClient(App& app);
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // Starts connecting; OnClientConnect follows the host's welcome, OnClientDisconnect a
    // failure (after the transport's wrongAddress event when the address was the trouble).
    void Connect(const std::string& host, std::uint16_t port);
    // The host's own client: connection 0 of the server in this App.
    void ConnectHost();
    // Leaves (quietly: the manager's notifications are its caller's business) and forgets every
    // object: a remote client destroys its copies.
    void Stop();

    bool active() const { return state_ != State::Idle; }
    bool connected() const { return state_ == State::Connected; }
    bool isHost() const { return local_ && active(); }
    bool ready() const { return ready_; }
    // Why the last session ended ("the host stopped", "could not connect: ...").
    const std::string& LastDisconnectReason() const { return lastReason_; }
    // What the host's goodbye said the player should be shown (Other when it sent none).
    ByeKind LastByeKind() const { return lastByeKind_; }
    // The last session ended because this client's own connection went: the host went silent,
    // the host heard nothing from us, or Drop. A host that closed the connection is not this.
    bool ConnectionLost() const { return connectionLost_; }
    // "HOST:PORT" of the last host connected to ("local" for the host's own client).
    const std::string& Address() const { return address_; }

    // A host that has not welcomed us timeouts.connect after we began is given up on (as an
    // address that leads nowhere); one not heard from for timeouts.silence is lost. Keepalives go
    // out after timeouts.keepalive.
    NetTimeouts timeouts;

    // Tells the host our scene is loaded.
    void Ready();
    // Asks the host for a player object.
    void AddPlayer();
    // Asks the host for the seat this player held before its connection dropped.
    void Rejoin(const std::string& name, const std::string& token);
    // Closes the connection without a word, as a connection that drops does: the host holds no
    // goodbye, this client reports its connection lost. For scripted peers and tests.
    void Drop();

    // Only templates registered here may be spawned on this client.
    void RegisterTemplate(const std::string& name) { templates_.insert(name); }
    void ClearTemplates() { templates_.clear(); }

    TcpClientTransport& Transport() { return transport_; }
    NetworkIdentity* Find(std::uint32_t netId) const;
    GameObject* FindObject(std::uint32_t netId) const;
    GameObject* LocalPlayer() const { return localPlayer_.Get(); }

    // --- internal ------------------------------------------------------------------------------
    void Send(std::vector<std::uint8_t> payload, const std::string& what);
    void ReceiveLocal(std::vector<std::uint8_t> payload) { localInbox_.push_back(std::move(payload)); }
    void LocalConnectionClosed(const std::string& reason);
    void HostSceneChanging() { if (isHost()) ready_ = false; }
    void HostSceneLoaded();
    void HostObjectDespawned(NetworkIdentity& id);
    void IdentityDestroyed(NetworkIdentity& id);

private:
    enum class State { Idle, Connecting, Handshaking, Connected };

    void Poll();
    void CheckClocks();
    void SendToHost(std::span<const std::uint8_t> payload);
    void HandleFrame(std::span<const std::uint8_t> payload);
    void HandleWelcome(const WelcomeMsg& m);
    void HandleSpawn(const SpawnMsg& m);
    void HandleDespawn(const DespawnMsg& m);
    void HandleOwner(const OwnerMsg& m);
    void HandleRpc(const RpcMsg& m);
    void HandleCommand(const CommandMsg& m);
    void HandleSyncVars(const SyncVarsMsg& m);
    void HandleSceneChange(const SceneChangeMsg& m);
    void ApplyFlags(NetworkIdentity& id, std::uint8_t flags);
    // The session is over: keeps the reason and notifies the manager (which normally stops us).
    // Callers log it first.
    void Lost(const std::string& reason);
    void SceneLoaded(const std::string& path);
    // The manager's notification, or without a manager what its base would do.
    void NotifyConnected();
    void NotifySceneChanged();

    App& app_;
    TcpClientTransport transport_;
    State state_ = State::Idle;
    bool local_ = false;
    bool ready_ = false;
    std::string address_;
    std::string lastReason_;
    ByeKind lastByeKind_ = ByeKind::Other;
    bool connectionLost_ = false;
    // Within Lost: the session is over, nothing more goes to the host.
    bool losing_ = false;
    double connectStartedAt_ = 0;
    Liveness liveness_;
    std::map<std::uint32_t, Handle<NetworkIdentity>> spawned_;  // remote clients only
    std::set<std::string> templates_;
    std::deque<std::vector<std::uint8_t>> localInbox_;
    Handle<GameObject> localPlayer_;
    std::string pendingScene_;
    SubscriptionSet subscriptions_;
};
