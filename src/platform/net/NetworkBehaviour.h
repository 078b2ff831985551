#pragma once
// Base of every networked component. It finds its object's NetworkIdentity, answers what this
// peer is to the object, gets the network's start/stop callbacks, and holds the synchronised
// variables (SyncVar.h) and remote calls (RemoteCall.h) its subclass declares as members.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Result.h"

class NetReader;
class NetWriter;
class NetworkBehaviour;
class NetworkConnection;
class NetworkIdentity;

class SyncVarBase {
public:
    explicit SyncVarBase(NetworkBehaviour* owner);
    virtual ~SyncVarBase() = default;
    SyncVarBase(const SyncVarBase&) = delete;
    SyncVarBase& operator=(const SyncVarBase&) = delete;
    virtual void Write(NetWriter& w) const = 0;
    // Takes a received value; runs the hook when it differs from ours.
    virtual void Read(NetReader& r) = 0;

protected:
    NetworkBehaviour* owner_;
    int bit_ = 0;
};

class RemoteCallBase {
public:
    enum class Kind { Command, ClientRpc, TargetRpc };
    RemoteCallBase(NetworkBehaviour* owner, Kind kind, const char* name);
    virtual ~RemoteCallBase() = default;
    RemoteCallBase(const RemoteCallBase&) = delete;
    RemoteCallBase& operator=(const RemoteCallBase&) = delete;

    const std::string& Name() const { return name_; }
    std::uint32_t Hash() const { return hash_; }
    Kind kind() const { return kind_; }
    // Reads the arguments and runs the call. Nothing runs when they do not read cleanly (`args`
    // has failed) or one is out of the limits the call declares (`args` has not: the words say which).
    virtual Status Invoke(NetReader& args) = 0;

protected:
    NetworkBehaviour* owner_;

private:
    Kind kind_;
    std::string name_;
    std::uint32_t hash_;
};

class NetworkBehaviour : public Component {
public:
    virtual void OnStartServer() {}
    virtual void OnStopServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopClient() {}
    // This peer's own player object has arrived (after OnStartClient).
    virtual void OnStartLocalPlayer() {}
    // This peer's client now owns the object / no longer does.
    virtual void OnStartAuthority() {}
    virtual void OnStopAuthority() {}

    NetworkIdentity* netIdentity() const;
    std::uint32_t netId() const;
    bool isServer() const;
    bool isClient() const;
    bool isOwned() const;
    bool isLocalPlayer() const;
    // On the host: the connection that owns the object.
    NetworkConnection* connectionToClient() const;

    // --- internal: used by SyncVar, the remote calls and the layer -----------------------------
    void RegisterSyncVar(SyncVarBase* var, int& bit);
    void RegisterCall(RemoteCallBase* call);
    RemoteCallBase* FindCall(std::uint32_t hash) const;
    bool MaySetSyncVar() const;
    // Records a change on the host; true when the host's client should see the hook now.
    bool SyncVarSet(int bit);
    std::uint64_t FullMask() const;
    std::uint64_t TakeDirtyMask() { return std::exchange(dirtyMask_, 0); }
    void WriteSyncVars(NetWriter& w, std::uint64_t mask) const;
    void ReadSyncVars(NetReader& r, std::uint64_t mask);
    void SendCommand(const RemoteCallBase& call, std::vector<std::uint8_t> args);
    void SendRpc(const RemoteCallBase& call, std::vector<std::uint8_t> args, NetworkConnection* target,
                 bool skipRemoteOwner = false);
    std::uint8_t index_ = 0;
    NetworkIdentity* identity_ = nullptr;

private:
    std::vector<SyncVarBase*> syncVars_;
    std::vector<RemoteCallBase*> calls_;
    std::uint64_t dirtyMask_ = 0;
};
