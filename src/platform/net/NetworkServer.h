#pragma once
// The host's side of the network, one per App (App::Service<NetworkServer>()): its listening
// transport, its connections (0 is the host's own client), the objects it has spawned, and
// server-driven scene changes. Everything runs on the App's main loop: the transport is polled at
// the start of each frame (whatever the time scale: a frozen match still talks) and changed
// synchronised values go out at the end of it.
//
// Spawn rule: an object reaches a connection only while that connection is ready (its scene is
// loaded). A connection that becomes ready is sent every spawned object, in net id order, which is
// spawn order; objects it already holds (survivors of a scene change) are brought up to date.
// Client calls and synchronised values go to ready connections holding the object.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/TcpServerTransport.h"

class App;
class GameObject;
class NetworkIdentity;

class NetworkServer {
public:
    explicit NetworkServer(App& app);
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    // Starts listening on `port` (0: any free port; Port() says which), on 127.0.0.1 only unless
    // `everyInterface`. False with a log line when the port cannot be had.
    bool Start(std::uint16_t port, bool everyInterface = false);
    // Drops every connection without notifications and destroys every spawned object.
    void Stop();
    bool active() const { return active_; }
    std::uint16_t Port() const { return transport_.Port(); }
    TcpServerTransport& Transport() { return transport_; }

    NetworkConnection* Connection(int connectionId) const;
    NetworkConnection* LocalConnection() const { return Connection(0); }
    std::vector<NetworkConnection*> Connections() const;

    // --- objects (host only; elsewhere a warning and nothing else) -----------------------------
    // Builds a template's object with its identity named after the template, not yet spawned.
    GameObject* Instantiate(const std::string& templateName);
    GameObject* Instantiate(const std::string& templateName, Vec3 position, Quat rotation);
    // Publishes an object to the ready connections, optionally owned by `owner`.
    bool Spawn(GameObject* object, NetworkConnection* owner = nullptr);
    // Despawns on every client and destroys here.
    void Destroy(GameObject* object);
    bool AddPlayerForConnection(NetworkConnection& conn, GameObject* player);
    // The new object becomes the connection's player; the old one loses its owner and stays.
    bool ReplacePlayerForConnection(NetworkConnection& conn, GameObject* player);
    // Ownership for `identity`: `owner` null takes it back to nobody.
    void SetOwner(NetworkIdentity& identity, NetworkConnection* owner);
    NetworkIdentity* Find(std::uint32_t netId) const;
    // Every spawned object, in net id order.
    std::vector<NetworkIdentity*> Spawned() const;
    GameObject* FindObject(std::uint32_t netId) const;

    // Marks a connection ready and sends it every spawned object.
    void SetClientReady(NetworkConnection& conn);
    // Every peer loads `scenePath`: connections become not ready, clients are told, and the host
    // loads it through the manager's scene-loading routine.
    void ChangeScene(const std::string& scenePath);
    const std::string& SceneName() const { return scene_; }
    // One connection loads the host's scene as the others did: a player coming back into a match
    // under way. It is not ready until it says its scene is loaded.
    void SendSceneTo(NetworkConnection& conn);
    bool ChangingScene() const { return !pendingScene_.empty(); }

    // Closes a connection with one log line; its departure is handled after the current message.
    // `fault`: the peer broke a rule (logged as an error), otherwise it is a plain departure.
    // The peer is told `toPeer` if given, otherwise `reason`, and `kind` for its screen.
    void Disconnect(NetworkConnection& conn, const std::string& reason, bool fault, const std::string& toPeer = {},
                    ByeKind kind = ByeKind::Other);

    // A socket that says nothing is closed after timeouts.handshake; a connection that takes no
    // player after timeouts.seat; one that is not heard from after timeouts.silence (and its
    // departure reported as any other). Keepalives go out after timeouts.keepalive.
    NetTimeouts timeouts;

    // --- internal ------------------------------------------------------------------------------
    void MarkDirty(NetworkIdentity& identity);
    // To `target`, or to every ready client that sees the object but `except`.
    void SendRpc(NetworkIdentity& identity, const std::vector<std::uint8_t>& payload, NetworkConnection* target,
                 const std::string& name, const NetworkConnection* except = nullptr);
    void IdentityDestroyed(NetworkIdentity& identity);
    void AcceptLocalClient();
    void LocalClientLeft();
    void ReceiveLocal(std::vector<std::uint8_t> payload) { localInbox_.push_back(std::move(payload)); }

private:
    void Poll();
    // Timeouts and keepalives of every connection; the throttled trouble lines.
    void CheckClocks();
    void LogTrouble();
    void HandleTransportEvent(TransportEvent& e);
    // A frame of a socket that has not said hello: a hello gives it its number and its
    // connection; anything else closes it.
    void HandleWaitingFrame(std::uint64_t serial, std::span<const std::uint8_t> payload);
    void RefuseWaiting(std::uint64_t serial, const std::string& why, const std::string& toPeer = {});
    // The open connection an event is about; null for a closing one or a late event of an
    // earlier socket with the same number.
    NetworkConnection* OpenConnectionOf(const TransportEvent& e) const;
    void HandleFrame(NetworkConnection& conn, std::span<const std::uint8_t> payload);
    void Welcome(std::uint64_t serial);
    void HandleCommand(NetworkConnection& conn, const CommandMsg& m);
    void HandleClientRpc(NetworkConnection& conn, const RpcMsg& m);
    void FinishRemovals();
    void RemoveConnection(NetworkConnection& conn);
    // Tells a remote peer why, then closes its socket once that has gone out.
    void SayBye(std::uint64_t serial, const std::string& reason, ByeKind kind = ByeKind::Other);
    void SendTo(NetworkConnection& conn, std::span<const std::uint8_t> payload);
    void SendSpawn(NetworkConnection& conn, NetworkIdentity& identity);
    void SendOwner(NetworkConnection& conn, NetworkIdentity& identity);
    std::uint8_t FlagsFor(const NetworkConnection& conn, const NetworkIdentity& identity) const;
    void Unspawn(NetworkIdentity& identity);
    void FlushDirty();
    void SceneLoaded(const std::string& path);
    bool RequireActive(const char* what) const;

    App& app_;
    TcpServerTransport transport_;
    bool active_ = false;
    std::map<int, std::unique_ptr<NetworkConnection>> connections_;
    // Sockets that have not said hello yet, by transport serial: they hold no number.
    struct Waiting {
        std::string address;
        double openedAt = 0;
    };
    std::map<std::uint64_t, Waiting> waiting_;
    ThrottledCount unjoined_;
    std::vector<int> removals_;
    std::map<std::uint32_t, Handle<NetworkIdentity>> spawned_;
    std::vector<std::uint32_t> dirty_;
    std::deque<std::vector<std::uint8_t>> localInbox_;
    std::uint32_t nextNetId_ = 1;
    std::string scene_;
    std::string pendingScene_;
    SubscriptionSet subscriptions_;
};
