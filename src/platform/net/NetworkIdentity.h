#pragma once
// Makes an object networked: its net id (the same on every peer), the template every peer builds
// it from, its owner, and what this peer is to it. Put it first on the object's root, before its
// behaviours, so that when the object goes its identity still finds them live.
//
// The queries mean, on this peer:
//   isServer       the host's server spawned it here
//   isClient       this peer's client knows it (on the host both hold)
//   isOwned        this peer's client owns it (may send its commands)
//   isLocalPlayer  it is this peer's own player object
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class App;
class NetReader;
class NetWriter;
class NetworkBehaviour;
class NetworkConnection;
class RemoteCallBase;

class NetworkIdentity : public Component {
public:
    // Name of the template that builds this object on every peer.
    std::string templateName;

    std::uint32_t netId() const { return netId_; }
    bool isServer() const { return isServer_; }
    bool isClient() const { return isClient_; }
    bool isOwned() const { return isOwned_; }
    bool isLocalPlayer() const { return isLocalPlayer_; }

    // On the host: the connection that owns it, or nullptr.
    NetworkConnection* connectionToClient() const;
    int ownerConnectionId() const { return owner_; }

    // Host only (a warning elsewhere): hand it to `conn`, or take it back to nobody. The peers
    // concerned get OnStopAuthority / OnStartAuthority.
    void AssignClientAuthority(NetworkConnection& conn);
    void RemoveClientAuthority();

    // Behaviours of the object and its children, in the order indexes travel on the wire.
    std::vector<NetworkBehaviour*> Behaviours() const;
    NetworkBehaviour* Behaviour(std::size_t index) const;
    // The remote call a message names by behaviour index and wire hash; null when there is none.
    RemoteCallBase* FindCall(std::size_t behaviour, std::uint32_t hash) const;

    void OnDestroy() override;

    // --- internal, kept by NetworkServer and NetworkClient -----------------------------------
    void CollectBehaviours();
    // Every behaviour's synchronised values (for a spawn).
    void WriteState(NetWriter& w) const;
    // Applies a spawn's values; hooks run for values that differ from ours.
    bool ReadState(NetReader& r);
    void InvokeStartServer();
    void InvokeStartClient();
    // OnStopServer / OnStopClient on every behaviour, then this peer's server (which also forgets
    // the owners) / client no longer holds the object.
    void LeaveServer();
    void LeaveClient();
    // A stopping server's or client's objects, by net id: each one still there leaves (`leave` is
    // LeaveServer or LeaveClient) and is destroyed.
    using Table = std::map<std::uint32_t, Handle<NetworkIdentity>>;
    static void LeaveAndDestroy(App& app, Table spawned, void (NetworkIdentity::*leave)());
    void InvokeStartAuthority();
    void InvokeStopAuthority();
    void InvokeStartLocalPlayer();

    std::uint32_t netId_ = 0;
    bool isServer_ = false;
    bool isClient_ = false;
    bool isOwned_ = false;
    bool isLocalPlayer_ = false;
    int owner_ = -1;
    // The last connection that owned it before the current owner (-1: none), whose commands sent
    // before it heard of the change may still arrive.
    int previousOwner_ = -1;
    std::vector<Handle<NetworkBehaviour>> behaviours_;

private:
    // The two authority calls above; `what` names the call in the warning off the host.
    void SetOwner(NetworkConnection* owner, const char* what);
};
