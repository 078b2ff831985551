/*
 * Gathers an object's networked behaviours into an indexed table, then uses it to write and read
 * their state, find remote calls and run start and stop notifications. CollectBehaviours has to
 * run first, since the rest works from the table it fills. A behaviour's wire index is its
 * position there, so two peers agree as long as their templates build the same behaviours in the
 * same order. Ownership changes are passed to the server, and destruction is reported to whichever
 * of client and server still holds the object.
 */
#include "platform/net/NetworkIdentity.h"

#include "platform/core/App.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetWriter.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkServer.h"
#include "platform/net/Wire.h"

NetworkConnection* NetworkIdentity::connectionToClient() const {
    // Owner 0 is the host's own client, so the test for nobody is a negative number.
    if (!isServer_ || owner_ < 0) return nullptr;
    return app().Service<NetworkServer>().Connection(owner_);
}

void NetworkIdentity::AssignClientAuthority(NetworkConnection& conn) { SetOwner(&conn, "AssignClientAuthority"); }

void NetworkIdentity::RemoveClientAuthority() { SetOwner(nullptr, "RemoveClientAuthority"); }

void NetworkIdentity::SetOwner(NetworkConnection* owner, const char* what) {
    App::Scope scope(app());
    auto& server = app().Service<NetworkServer>();
    if (!server.active() || !isServer_) {
        Log::Warn("{} on '{}' called where no server is active", what, gameObject().name);
        return;
    }
    server.SetOwner(*this, owner);
}

std::vector<NetworkBehaviour*> NetworkIdentity::Behaviours() const {
    std::vector<NetworkBehaviour*> out;
    // Behaviours that are gone are skipped, so a position in this result can differ from the wire
    // index.
    for (auto& b : behaviours_)
        if (NetworkBehaviour* p = b.Get()) out.push_back(p);
    return out;
}

NetworkBehaviour* NetworkIdentity::Behaviour(std::size_t index) const {
    return index < behaviours_.size() ? behaviours_[index].Get() : nullptr;
}

RemoteCallBase* NetworkIdentity::FindCall(std::size_t behaviour, std::uint32_t hash) const {
    NetworkBehaviour* b = Behaviour(behaviour);
    return b ? b->FindCall(hash) : nullptr;
}

void NetworkIdentity::CollectBehaviours() {
    behaviours_.clear();
    auto found = gameObject().GetComponentsInChildren<NetworkBehaviour>(true);
    if (found.size() > wire::kMaxBehaviours) {
        Log::Error("'{}' has {} networked behaviours; only the first {} take part", gameObject().name, found.size(),
                   wire::kMaxBehaviours);
        // The count and each index are stored in one byte, so the list is cut before it is
        // numbered.
        found.resize(wire::kMaxBehaviours);
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        found[i]->index_ = static_cast<std::uint8_t>(i);
        found[i]->identity_ = this;
        behaviours_.emplace_back(found[i]);
    }
}

void NetworkIdentity::WriteState(NetWriter& w) const {
    // Count first, so a peer whose template differs notices instead of misreading.
    w.U8(static_cast<std::uint8_t>(behaviours_.size()));
    for (auto& b : behaviours_) {
        NetworkBehaviour* p = b.Get();
        // A behaviour that is gone still writes an empty mask, which keeps the later ones lined up
        // with their indexes.
        std::uint64_t mask = p ? p->FullMask() : 0;
        w.U64(mask);
        if (p) p->WriteSyncVars(w, mask);
    }
}

bool NetworkIdentity::ReadState(NetReader& r) {
    std::size_t count = r.U8();
    if (!r.Failed() && count != behaviours_.size()) {
        r.Fail("state for " + std::to_string(count) + " behaviours, the template has " +
               std::to_string(behaviours_.size()));
    }
    // The count check keeps i in range: 3 sent against 2 here fails before anything is applied.
    // After a later failure, values already read stay applied.
    for (std::size_t i = 0; i < count && !r.Failed(); ++i) {
        std::uint64_t mask = r.U64();
        NetworkBehaviour* p = behaviours_[i].Get();
        if (p)
            p->ReadSyncVars(r, mask);
        else if (mask)
            r.Fail("state for a behaviour that is gone");
    }
    if (!r.Failed() && !r.AtEnd()) r.Fail("bytes after the state");
    return !r.Failed();
}

// Walks a copy of the handles and looks each one up just before its call, because a callback may
// destroy behaviours or change the table.
#define FOR_EACH_BEHAVIOUR(call)                                   \
    for (auto& b : std::vector<Handle<NetworkBehaviour>>(behaviours_)) \
        if (NetworkBehaviour* p = b.Get()) p->call();

void NetworkIdentity::InvokeStartServer() { FOR_EACH_BEHAVIOUR(OnStartServer) }
void NetworkIdentity::InvokeStartClient() { FOR_EACH_BEHAVIOUR(OnStartClient) }
void NetworkIdentity::InvokeStartAuthority() { FOR_EACH_BEHAVIOUR(OnStartAuthority) }
void NetworkIdentity::InvokeStopAuthority() { FOR_EACH_BEHAVIOUR(OnStopAuthority) }
void NetworkIdentity::InvokeStartLocalPlayer() { FOR_EACH_BEHAVIOUR(OnStartLocalPlayer) }

// Flag and owners are reset after the callbacks, so OnStopServer can still find the owning
// connection.
void NetworkIdentity::LeaveServer() {
    FOR_EACH_BEHAVIOUR(OnStopServer)
    isServer_ = false;
    owner_ = previousOwner_ = -1;
}

void NetworkIdentity::LeaveClient() {
    FOR_EACH_BEHAVIOUR(OnStopClient)
    isClient_ = false;
}

#undef FOR_EACH_BEHAVIOUR

void NetworkIdentity::LeaveAndDestroy(App& app, Table spawned, void (NetworkIdentity::*leave)()) {
    // Leaving clears this side's flag before the destroy, so OnDestroy does not report the object
    // back to the side that is stopping.
    for (auto& [netId, handle] : spawned) {
        NetworkIdentity* id = handle.Get();
        if (!id) continue;
        (id->*leave)();
        app.Destroy(&id->gameObject());
    }
}

void NetworkIdentity::OnDestroy() {
    // Gone with its scene or destroyed by game code: the layer must forget it either way, and the
    // host tells the clients.
    if (isClient_) app().Service<NetworkClient>().IdentityDestroyed(*this);
    if (isServer_) app().Service<NetworkServer>().IdentityDestroyed(*this);
}
