#include "platform/net/NetworkBehaviour.h"

#include "platform/core/App.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetHash.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"

SyncVarBase::SyncVarBase(NetworkBehaviour* owner) : owner_(owner) { owner->RegisterSyncVar(this, bit_); }

RemoteCallBase::RemoteCallBase(NetworkBehaviour* owner, Kind kind, const char* name)
    : owner_(owner), kind_(kind), name_(name), hash_(NetHash(name)) {
    owner->RegisterCall(this);
}

void NetworkBehaviour::RegisterSyncVar(SyncVarBase* var, int& bit) {
    bit = static_cast<int>(syncVars_.size());
    if (bit >= wire::kMaxSyncVars) {
        // Constructors run before any App is guaranteed current, so no log line here: the
        // variable simply never travels, and the change mask stays within 64 bits.
        bit = -1;
        return;
    }
    syncVars_.push_back(var);
}

void NetworkBehaviour::RegisterCall(RemoteCallBase* call) {
    // Two names with one hash on one behaviour would make one of them unreachable: the later one
    // loses, and FindCall reports it on first use.
    calls_.push_back(call);
}

RemoteCallBase* NetworkBehaviour::FindCall(std::uint32_t hash) const {
    RemoteCallBase* found = nullptr;
    for (RemoteCallBase* c : calls_) {
        if (c->Hash() != hash) continue;
        if (found) {
            Log::Error("Remote calls {} and {} of one behaviour share a wire name hash; rename one", found->Name(),
                       c->Name());
            return nullptr;
        }
        found = c;
    }
    return found;
}

NetworkIdentity* NetworkBehaviour::netIdentity() const {
    if (identity_) return identity_;
    return const_cast<NetworkBehaviour*>(this)->gameObject().GetComponentInParent<NetworkIdentity>();
}

std::uint32_t NetworkBehaviour::netId() const {
    auto* id = netIdentity();
    return id ? id->netId() : 0;
}
bool NetworkBehaviour::isServer() const {
    auto* id = netIdentity();
    return id && id->isServer();
}
bool NetworkBehaviour::isClient() const {
    auto* id = netIdentity();
    return id && id->isClient();
}
bool NetworkBehaviour::isOwned() const {
    auto* id = netIdentity();
    return id && id->isOwned();
}
bool NetworkBehaviour::isLocalPlayer() const {
    auto* id = netIdentity();
    return id && id->isLocalPlayer();
}
NetworkConnection* NetworkBehaviour::connectionToClient() const {
    auto* id = netIdentity();
    return id ? id->connectionToClient() : nullptr;
}

bool NetworkBehaviour::MaySetSyncVar() const {
    App::Scope scope(app());
    auto* id = netIdentity();
    // Before it is spawned an object is being set up (on the host, or a local-only copy); once a
    // client holds a spawned copy, only the host's values count.
    if (!id || id->netId() == 0 || id->isServer()) return true;
    Log::Warn("A synchronised value of '{}' was set on a client; only the host sets them", gameObject().name);
    return false;
}

bool NetworkBehaviour::SyncVarSet(int bit) {
    auto* id = netIdentity();
    if (!id || !id->isServer() || bit < 0) return false;
    dirtyMask_ |= std::uint64_t{1} << bit;
    app().Service<NetworkServer>().MarkDirty(*id);
    return id->isClient();
}

std::uint64_t NetworkBehaviour::FullMask() const {
    if (syncVars_.empty()) return 0;
    return syncVars_.size() >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << syncVars_.size()) - 1;
}

void NetworkBehaviour::WriteSyncVars(NetWriter& w, std::uint64_t mask) const {
    for (std::size_t i = 0; i < syncVars_.size(); ++i)
        if (mask & (std::uint64_t{1} << i)) syncVars_[i]->Write(w);
}

void NetworkBehaviour::ReadSyncVars(NetReader& r, std::uint64_t mask) {
    if (mask & ~FullMask()) {
        r.Fail("a change mask naming variables the behaviour does not have");
        return;
    }
    for (std::size_t i = 0; i < syncVars_.size() && !r.Failed(); ++i)
        if (mask & (std::uint64_t{1} << i)) syncVars_[i]->Read(r);
}

void NetworkBehaviour::SendCommand(const RemoteCallBase& call, std::vector<std::uint8_t> args) {
    // Game code may call from another App's frame (tests step several): log to our own.
    App::Scope scope(app());
    auto& client = app().Service<NetworkClient>();
    auto* id = netIdentity();
    if (!client.connected() || !id || !id->isClient()) {
        Log::Warn("Command {} was not sent: no client is active for '{}'", call.Name(), gameObject().name);
        return;
    }
    if (!id->isOwned()) {
        Log::Warn("Command {} was not sent: this peer does not own '{}'", call.Name(), gameObject().name);
        return;
    }
    CommandMsg m;
    m.netId = id->netId();
    m.behaviour = index_;
    m.callHash = call.Hash();
    m.args = std::move(args);
    client.Send(MessageCodec::Encode(m), call.Name());
}

void NetworkBehaviour::SendRpc(const RemoteCallBase& call, std::vector<std::uint8_t> args, NetworkConnection* target,
                               bool skipRemoteOwner) {
    App::Scope scope(app());
    auto& server = app().Service<NetworkServer>();
    auto* id = netIdentity();
    if (!server.active() || !id || !id->isServer()) {
        Log::Warn("RPC {} was not sent: no server is active for '{}'", call.Name(), gameObject().name);
        return;
    }
    if (call.kind() == RemoteCallBase::Kind::TargetRpc && !target) {
        Log::Warn("RPC {} was not sent: '{}' has no owner to target", call.Name(), gameObject().name);
        return;
    }
    RpcMsg m;
    m.netId = id->netId();
    m.behaviour = index_;
    m.callHash = call.Hash();
    m.args = std::move(args);
    NetworkConnection* owner = skipRemoteOwner ? id->connectionToClient() : nullptr;
    server.SendRpc(*id, MessageCodec::Encode(m), target, call.Name(), owner && !owner->isLocal ? owner : nullptr);
}
