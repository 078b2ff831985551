/*
 * Runs one peer's client session, either over the transport to a remote host or, as the host's own
 * client, through an in-process inbox beside NetworkServer. A remote session goes from Idle
 * through Connecting and Handshaking to Connected; the local one starts out Connected. Poll feeds
 * received frames to HandleFrame, which decodes them and hands them to one handler per message
 * type. A remote client builds its own objects and tracks them in spawned_, while the host's
 * client shares the server's, which is why many methods branch on local_. Broken sessions end
 * through Lost, which tells the manager and then relies on Stop for the clean-up.
 */
#include "platform/net/NetworkClient.h"

#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"

NetworkClient::NetworkClient(App& app) : app_(app) {
    // As the host does: what a frame sent goes out deflated together, after the reading and after
    // the updates.
    subscriptions_ += app_.onInput.Subscribe([this] {
        Poll();
        transport_.Flush();
    });
    subscriptions_ += app_.onLateUpdate.Subscribe([this] { transport_.Flush(); });
    subscriptions_ += app_.Scenes().sceneLoaded.Subscribe([this](const std::string& path) { SceneLoaded(path); });
    // Going Idle here makes a later Stop return at once, so shutting down sends no farewell and
    // runs no stop callbacks from this class.
    subscriptions_ += app_.onShutdown.Subscribe([this] {
        state_ = State::Idle;
        spawned_.clear();
        transport_.Disconnect();
    });
}

NetworkClient::~NetworkClient() = default;

// Any running session is ended first. Stop leaves the last reason, bye kind and connectionLost_
// standing so that they can be read after a session; they are cleared here, when the next one
// begins.
void NetworkClient::Connect(const std::string& host, std::uint16_t port) {
    App::Scope scope(app_);
    Stop();
    local_ = false;
    ready_ = false;
    lastReason_.clear();
    lastByeKind_ = ByeKind::Other;
    connectionLost_ = false;
    address_ = host + ":" + std::to_string(port);
    state_ = State::Connecting;
    connectStartedAt_ = app_.time.unscaledTime;
    Log::Info("Connecting to {}", address_);
    transport_.Connect(host, port);
}

void NetworkClient::ConnectHost() {
    App::Scope scope(app_);
    auto& server = app_.Service<NetworkServer>();
    // Checked before Stop, so a call made without a server leaves the current session as it was.
    if (!server.active()) {
        Log::Warn("The host's client needs a running server");
        return;
    }
    Stop();
    local_ = true;
    ready_ = false;
    lastReason_.clear();
    lastByeKind_ = ByeKind::Other;
    connectionLost_ = false;
    address_ = "local";
    // No handshake is needed in-process. The state must be set before AcceptLocalClient: a refusal
    // comes back through LocalConnectionClosed and Lost, which does nothing while the client is
    // Idle.
    state_ = State::Connected;
    server.AcceptLocalClient();
    if (state_ != State::Connected) return;  // the manager refused its own host
    NotifyConnected();
}

// Ends either kind of session and does nothing when already Idle. The host's client only takes its
// part off the shared objects, which stay with the server; a remote client destroys the objects it
// had built.
void NetworkClient::Stop() {
    if (state_ == State::Idle) return;
    App::Scope scope(app_);
    const bool wasConnected = state_ == State::Connected;
    if (local_) {
        for (NetworkIdentity* id : app_.Service<NetworkServer>().Spawned())
            if (id->isClient_) HostObjectDespawned(*id);
        state_ = State::Idle;
        app_.Service<NetworkServer>().LocalClientLeft();
    } else {
        // Idle comes before the leave callbacks, so a Stop or Lost called from one of them returns
        // at once. The exchange empties spawned_ first, so that IdentityDestroyed finds no entry
        // and does not leave the same object twice.
        state_ = State::Idle;
        NetworkIdentity::LeaveAndDestroy(app_, std::exchange(spawned_, {}), &NetworkIdentity::LeaveClient);
        // A player leaving says so, so that the host does not hold its seat as a dropped one's.
        if (!losing_ && wasConnected) {
            ByeMsg bye;
            bye.reason = "the player left";
            // Goes straight to SendToHost, which has no state check, because state_ is already
            // Idle by now.
            SendToHost(MessageCodec::Encode(bye));
            transport_.Disconnect(true);
        } else {
            transport_.Disconnect();
        }
    }
    spawned_.clear();
    localInbox_.clear();
    ready_ = false;
    local_ = false;
    localPlayer_.Reset();
    pendingScene_.clear();
    Log::Info("Client stopped");
}

// The common end of a session that fails or is closed by the host. A caller that has a bye kind
// must store it before calling, since an Unheard bye is what turns into connectionLost_ here.
void NetworkClient::Lost(const std::string& reason) {
    if (state_ == State::Idle) return;
    lastReason_ = reason;
    if (lastByeKind_ == ByeKind::Unheard) connectionLost_ = true;
    // Keeps Stop from sending a farewell, whether it is called by the manager's disconnect handler
    // or below. The handler may already have stopped the client, hence the active() test before
    // stopping it here.
    losing_ = true;
    if (!local_) transport_.Disconnect();
    if (NetworkManager* m = NetworkManager::Singleton(app_)) m->HandleClientDisconnect();
    if (active()) Stop();
    losing_ = false;
}

void NetworkClient::Drop() {
    if (!connected() || local_) return;
    App::Scope scope(app_);
    Log::Info("Dropping the connection to the host ({}) without a word", address_);
    connectionLost_ = true;
    Lost("this client dropped its connection");
}

void NetworkClient::Rejoin(const std::string& name, const std::string& token) {
    if (!connected()) {
        Log::Warn("Rejoin called where no client is connected");
        return;
    }
    // The secret is never logged: only that the seat was asked for.
    RejoinMsg m;
    m.name = name;
    m.token = token;
    Send(MessageCodec::Encode(m), "Rejoin");
}

// How the server ends the session of the host's own client, which has no transport to report a
// close. A remote session is left alone.
void NetworkClient::LocalConnectionClosed(const std::string& reason) {
    if (!local_) return;
    Lost(reason);
}

void NetworkClient::Ready() {
    if (!connected()) {
        Log::Warn("Ready called where no client is connected");
        return;
    }
    // One Ready per scene for a remote client: HandleSceneChange clears the flag, so the next call
    // sends again. Repeats in between send nothing.
    if (ready_) return;
    ready_ = true;
    Send(MessageCodec::Encode(ReadyMsg{}), "Ready");
}

void NetworkClient::AddPlayer() {
    if (!connected()) {
        Log::Warn("AddPlayer called where no client is connected");
        return;
    }
    Send(MessageCodec::Encode(AddPlayerMsg{}), "AddPlayer");
}

// Takes an encoded message; `what` is used only in log lines. A payload of exactly
// kMaxFramePayload bytes still goes, one byte more is dropped with an error while the session
// carries on.
void NetworkClient::Send(std::vector<std::uint8_t> payload, const std::string& what) {
    App::Scope scope(app_);
    if (!connected()) {
        Log::Warn("{} was not sent: no client is connected", what);
        return;
    }
    if (payload.size() > wire::kMaxFramePayload) {
        Log::Error("{} of {} bytes is over the frame cap and was not sent", what, payload.size());
        return;
    }
    if (local_)
        app_.Service<NetworkServer>().ReceiveLocal(std::move(payload));
    else
        SendToHost(payload);
}

void NetworkClient::SendToHost(std::span<const std::uint8_t> payload) {
    transport_.Send(payload);
    // Noting the time of each frame lets CheckClocks send a keepalive only when nothing else has
    // gone out for a while.
    liveness_.Sent(app_.time.unscaledTime);
}

// On the host an object counts as found only once its client side has started, even if the server
// already has it. On a remote client an entry whose object is gone gives null, so callers need
// just the one test.
NetworkIdentity* NetworkClient::Find(std::uint32_t netId) const {
    if (local_) {
        NetworkIdentity* id = app_.Service<NetworkServer>().Find(netId);
        return id && id->isClient_ ? id : nullptr;
    }
    auto it = spawned_.find(netId);
    return it == spawned_.end() ? nullptr : it->second.Get();
}

GameObject* NetworkClient::FindObject(std::uint32_t netId) const {
    NetworkIdentity* id = Find(netId);
    return id ? &id->gameObject() : nullptr;
}

// --- main loop ------------------------------------------------------------------------------------

void NetworkClient::Poll() {
    if (local_) {
        // The conditions are tested again each round because a handled message may stop the client
        // or start another session. The payload is moved out and popped first, so it outlives a
        // Stop that clears the inbox while HandleFrame is still reading it.
        while (state_ == State::Connected && local_ && !localInbox_.empty()) {
            auto payload = std::move(localInbox_.front());
            localInbox_.pop_front();
            HandleFrame(payload);
        }
        return;
    }
    transport_.Poll();
    for (auto& e : transport_.Drain()) {
        // An event may have ended the session, or led game code to start the host's client; what
        // is left of the batch then belongs to nobody.
        if (state_ == State::Idle || local_) return;
        switch (e.kind) {
            case TransportEvent::Kind::ConnectFailed:
                Log::Warn("Could not connect to {}: {}", address_, e.reason);
                transport_.wrongAddress.Raise();
                Lost(e.reason);
                break;
            case TransportEvent::Kind::Connected:
                // The transport being open is not enough to play: Hello goes out first, and
                // HandleFrame takes only a welcome, a bye or a keepalive until the host has
                // answered.
                state_ = State::Handshaking;
                liveness_.Start(app_.time.unscaledTime);
                SendToHost(MessageCodec::Encode(HelloMsg{}));
                break;
            case TransportEvent::Kind::Frame:
                // Noted before decoding, so a frame of any type, a keepalive included, counts as a
                // sign of life.
                liveness_.Heard(app_.time.unscaledTime);
                HandleFrame(e.payload);
                break;
            case TransportEvent::Kind::Disconnected:
                if (e.fault)
                    Log::Error("Closed the connection to the host ({}): {}", address_, e.reason);
                else
                    Log::Info("The connection to the host ({}) closed: {}", address_, e.reason);
                Lost(e.reason);
                break;
        }
    }
    // After the reading: a long frame here is never taken for the host's silence.
    CheckClocks();
}

// Two clocks, one at a time: until the welcome the connect limit applies, afterwards the silence
// limit and the keepalive. The host's client has neither.
void NetworkClient::CheckClocks() {
    if (state_ == State::Idle || local_) return;
    const double now = app_.time.unscaledTime;
    if (state_ != State::Connected) {
        // Counted from Connect and not restarted when the transport opens, so connecting and
        // handshaking share one allowance. With a limit of 10 s, a host that accepts after 8 s has
        // 2 s left to send its welcome.
        if (now - connectStartedAt_ <= timeouts.connect) return;
        // Nobody there, or somebody who will not say who they are: as good as a wrong address.
        const std::string why = "no welcome from the host within " + std::to_string(static_cast<int>(timeouts.connect)) + " s";
        Log::Warn("Gave up on {}: {}", address_, why);
        transport_.wrongAddress.Raise();
        Lost(why);
        return;
    }
    if (liveness_.Silent(now, timeouts)) {
        const std::string why = "heard nothing from the host for " + std::to_string(static_cast<int>(timeouts.silence)) + " s";
        Log::Warn("The connection to the host ({}) is lost: {}", address_, why);
        connectionLost_ = true;
        Lost(why);
        return;
    }
    if (liveness_.KeepaliveDue(now, timeouts)) SendToHost(MessageCodec::Encode(KeepaliveMsg{}));
}

// Decodes one payload and passes it on by type. A payload that does not decode, or a type the
// client does not expect in its present state, ends the session; it is not skipped.
void NetworkClient::HandleFrame(std::span<const std::uint8_t> payload) {
    const Result<AnyMessage> decoded = MessageCodec::Decode(payload);
    auto fault = [this](const std::string& why) {
        Log::Error("Closed the connection to the host ({}): {}", address_, why);
        Lost(why);
    };
    if (!decoded) {
        fault(decoded.Error());
        return;
    }
    const AnyMessage& msg = decoded.Value();
    if (std::holds_alternative<KeepaliveMsg>(msg)) return;  // heard: that is all it is for
    if (state_ == State::Handshaking) {
        if (auto* w = std::get_if<WelcomeMsg>(&msg)) {
            HandleWelcome(*w);
        } else if (auto* bye = std::get_if<ByeMsg>(&msg)) {
            Log::Error("The host ({}) refused the connection: {}", address_, bye->reason);
            // Stored before Lost, which reads it and whose manager callback may want to know why
            // the session ended.
            lastByeKind_ = bye->kind;
            Lost(bye->reason);
        } else {
            fault(std::string("the host sent ") + MessageCodec::Name(msg) + " before its welcome");
        }
        return;
    }
    if (auto* m = std::get_if<SpawnMsg>(&msg)) {
        HandleSpawn(*m);
    } else if (auto* m = std::get_if<SyncVarsMsg>(&msg)) {
        HandleSyncVars(*m);
    } else if (auto* m = std::get_if<RpcMsg>(&msg)) {
        HandleRpc(*m);
    } else if (auto* m = std::get_if<OwnerMsg>(&msg)) {
        HandleOwner(*m);
    } else if (auto* m = std::get_if<DespawnMsg>(&msg)) {
        HandleDespawn(*m);
    } else if (auto* m = std::get_if<SceneChangeMsg>(&msg)) {
        HandleSceneChange(*m);
    } else if (auto* m = std::get_if<CommandMsg>(&msg)) {
        HandleCommand(*m);
    } else if (auto* bye = std::get_if<ByeMsg>(&msg)) {
        Log::Warn("The host ({}) closed the connection: {}", address_, bye->reason);
        lastByeKind_ = bye->kind;
        Lost(bye->reason);
    } else {
        fault(std::string("the host sent a ") + MessageCodec::Name(msg) + " message, which only a client sends");
    }
}

void NetworkClient::HandleWelcome(const WelcomeMsg& m) {
    if (m.magic != wire::kMagic || m.version != wire::kProtocolVersion) {
        std::string why = "the host speaks protocol version " + std::to_string(m.version) + ", this game " +
                          std::to_string(wire::kProtocolVersion);
        Log::Error("Not joining {}: {}", address_, why);
        Lost(why);
        return;
    }
    // Set before NotifyConnected, since Ready and AddPlayer refuse to send while the client is not
    // connected.
    state_ = State::Connected;
    Log::Info("Connected to {} as connection {}", address_, m.connectionId);
    NotifyConnected();
}

// With a manager, its OnClientConnect decides what follows. Without one the client readies itself
// and asks for a player at once.
void NetworkClient::NotifyConnected() {
    if (NetworkManager* m = NetworkManager::Singleton(app_)) {
        m->OnClientConnect();
    } else {
        Ready();
        AddPlayer();
    }
}

// Brings an object into being on this client, by one of three ways: the host's client starts the
// client side of the server's object, a known net id is refreshed, and an unknown one is built
// from its template. All three finish with ApplyFlags, so ownership callbacks come after the start
// callbacks.
void NetworkClient::HandleSpawn(const SpawnMsg& m) {
    if (local_) {
        NetworkIdentity* id = app_.Service<NetworkServer>().Find(m.netId);
        if (!id) return;
        if (!id->isClient_) {
            id->isClient_ = true;
            id->InvokeStartClient();
        }
        ApplyFlags(*id, m.flags);
        return;
    }
    NetReader r(m.state);
    // Object references in the state are net ids, looked up among the objects this client has now;
    // one it does not know reads as null.
    r.resolveObject = [this](std::uint32_t netId) { return FindObject(netId); };
    if (NetworkIdentity* id = Find(m.netId)) {
        // A survivor of a scene change (or a repeat): bring it up to date, do not build it twice.
        if (!id->ReadState(r)) {
            Log::Error("Closed the connection to the host ({}): bad state for object {}: {}", address_, m.netId, r.Error());
            Lost(r.Error());
            return;
        }
        ApplyFlags(*id, m.flags);
        return;
    }
    // The template has to be both listed for spawning here and present in the registry. A miss
    // costs only this object: the session goes on, and later values, RPCs, owner changes and
    // despawns for its net id find nothing and are ignored.
    if (!templates_.count(m.templateName) || !app_.TemplatesRegistry().Has(m.templateName)) {
        Log::Error("Spawn of '{}' (net id {}) ignored: that template is not registered for spawning on this client",
                   m.templateName, m.netId);
        return;
    }
    GameObject* o = app_.TemplatesRegistry().Instantiate(m.templateName, m.position, m.rotation);
    NetworkIdentity* id = o ? o->GetComponent<NetworkIdentity>() : nullptr;
    if (!id) {
        Log::Error("Spawn of '{}' (net id {}) ignored: the template builds no NetworkIdentity", m.templateName, m.netId);
        if (o) app_.Destroy(o);
        return;
    }
    id->templateName = m.templateName;
    id->netId_ = m.netId;
    // The behaviours are collected before ReadState because the state holds their values. The
    // object enters spawned_ only after the state has read well, so on failure it can be destroyed
    // without any stop callbacks from IdentityDestroyed.
    id->CollectBehaviours();
    if (!id->ReadState(r)) {
        Log::Error("Closed the connection to the host ({}): bad state for '{}' (net id {}): {}", address_,
                   m.templateName, m.netId, r.Error());
        app_.Destroy(o);
        Lost(r.Error());
        return;
    }
    id->isClient_ = true;
    // Listed before the start callbacks run, so that they can already look the object up by its
    // net id.
    spawned_[m.netId] = Handle<NetworkIdentity>(id);
    id->InvokeStartClient();
    // A start callback may have stopped the client or left the object; the flags then no longer
    // apply.
    if (state_ == State::Connected && id->isClient_) ApplyFlags(*id, m.flags);
}

// Compares the flags with what the object already is, and runs callbacks on a change only. Flags
// of 3 on a new object start authority and then the local player; 3 again does nothing; 1 ends its
// being the local player, without a callback; 0 also stops authority.
void NetworkClient::ApplyFlags(NetworkIdentity& id, std::uint8_t flags) {
    bool owned = flags & kFlagOwned;
    bool localPlayer = flags & kFlagLocalPlayer;
    // Set ahead of the callbacks below, so that they already see the new local player.
    if (localPlayer) localPlayer_ = &id.gameObject();
    if (!localPlayer && localPlayer_.Get() == &id.gameObject()) localPlayer_.Reset();
    if (owned && !id.isOwned_) {
        id.isOwned_ = true;
        id.InvokeStartAuthority();
    } else if (!owned && id.isOwned_) {
        id.isOwned_ = false;
        id.InvokeStopAuthority();
    }
    if (localPlayer && !id.isLocalPlayer_) {
        id.isLocalPlayer_ = true;
        id.InvokeStartLocalPlayer();
    } else if (!localPlayer) {
        id.isLocalPlayer_ = false;
    }
}

void NetworkClient::HandleOwner(const OwnerMsg& m) {
    if (NetworkIdentity* id = Find(m.netId)) ApplyFlags(*id, m.flags);
}

void NetworkClient::HandleDespawn(const DespawnMsg& m) {
    if (local_) return;  // the server has already dealt with the shared object
    auto it = spawned_.find(m.netId);
    if (it == spawned_.end()) return;
    NetworkIdentity* id = it->second.Get();
    // Erased before leaving and destroying, so that IdentityDestroyed finds no entry and
    // LeaveClient is not run a second time.
    spawned_.erase(it);
    if (!id) return;
    id->LeaveClient();
    if (localPlayer_.Get() == &id->gameObject()) localPlayer_.Reset();
    app_.Destroy(&id->gameObject());
}

void NetworkClient::HandleRpc(const RpcMsg& m) {
    NetworkIdentity* id = Find(m.netId);
    if (!id) return;  // not here yet or already gone
    RemoteCallBase* call = id->FindCall(m.behaviour, m.callHash);
    // Client and target RPCs are both accepted here. A hash that matches no call, or a Command
    // arriving as an RPC, means the two sides do not agree on the calls, and the session ends.
    if (!call || call->kind() == RemoteCallBase::Kind::Command) {
        Log::Error("Closed the connection to the host ({}): unknown client call on object {}", address_, m.netId);
        Lost("unknown client call");
        return;
    }
    NetReader r(m.args);
    r.resolveObject = [this](std::uint32_t netId) { return FindObject(netId); };
    const Status ran = call->Invoke(r);
    // Two kinds of failure: arguments that cannot be read end the session, while readable ones
    // outside the limits the call declares are logged and the session goes on.
    if (r.Failed()) {
        Log::Error("Closed the connection to the host ({}): malformed arguments of RPC {}: {}", address_, call->Name(),
                   r.Error());
        Lost(r.Error());
    } else if (!ran) {
        Log::Warn("Refused RPC {} on object {} ('{}') from the host ({}): {}", call->Name(), m.netId,
                  id->gameObject().name, address_, ran.Error());
    }
}

void NetworkClient::HandleCommand(const CommandMsg& m) {
    // Commands run on the host only; one that reaches a client is refused, and runs nowhere.
    NetworkIdentity* id = Find(m.netId);
    RemoteCallBase* call = id ? id->FindCall(m.behaviour, m.callHash) : nullptr;
    if (call)
        Log::Error("Command {} called on client.", call->Name());
    else
        Log::Error("A command for object {} reached this client and was refused", m.netId);
}

void NetworkClient::HandleSyncVars(const SyncVarsMsg& m) {
    if (local_) return;  // the host's client shares the server's values and saw its hooks
    NetworkIdentity* id = Find(m.netId);
    if (!id) return;
    NetworkBehaviour* b = id->Behaviour(m.behaviour);
    NetReader r(m.values);
    r.resolveObject = [this](std::uint32_t netId) { return FindObject(netId); };
    if (!b)
        r.Fail("values for behaviour " + std::to_string(m.behaviour) + ", which the object lacks");
    else
        b->ReadSyncVars(r, m.mask);
    // The values must use up the payload exactly. Bytes left over mean the peers disagree on a
    // variable's type, so the session ends just as it does for short input.
    if (!r.Failed() && !r.AtEnd()) r.Fail("bytes after the values");
    if (r.Failed()) {
        Log::Error("Closed the connection to the host ({}): bad values for object {}: {}", address_, m.netId, r.Error());
        Lost(r.Error());
    }
}

// --- scenes ---------------------------------------------------------------------------------------

void NetworkClient::HandleSceneChange(const SceneChangeMsg& m) {
    if (local_) return;
    if (!app_.Scenes().Has(m.scenePath)) {
        Log::Error("Closed the connection to the host ({}): it changed to scene '{}', which this game lacks", address_,
                   m.scenePath);
        Lost("unknown scene " + m.scenePath);
        return;
    }
    // Cleared so that Ready sends again once the scene is up. The path is recorded before the load
    // begins, because SceneLoaded answers only to a path equal to pendingScene_.
    ready_ = false;
    pendingScene_ = m.scenePath;
    NetworkManager::BeginSceneLoad(app_, m.scenePath);
}

// Reports the end of a load the host asked for; scenes the game loads by itself do not match. The
// pending path is cleared first, so one change is reported once.
void NetworkClient::SceneLoaded(const std::string& path) {
    if (local_ || !connected() || pendingScene_.empty() || path != pendingScene_) return;
    pendingScene_.clear();
    NotifySceneChanged();
}

// The counterpart of SceneLoaded for the host's own client, which that method passes over.
void NetworkClient::HostSceneLoaded() {
    if (!isHost() || !connected()) return;
    NotifySceneChanged();
}

void NetworkClient::NotifySceneChanged() {
    if (NetworkManager* m = NetworkManager::Singleton(app_))
        m->OnClientSceneChanged();
    else
        Ready();
}

// Ends the client side of an object shared with the server, without destroying it. The isClient_
// test skips objects whose client side is not running.
void NetworkClient::HostObjectDespawned(NetworkIdentity& id) {
    if (!id.isClient_) return;
    id.LeaveClient();
    if (id.isOwned_) {
        id.isOwned_ = false;
        id.InvokeStopAuthority();
    }
    id.isLocalPlayer_ = false;
    if (localPlayer_.Get() == &id.gameObject()) localPlayer_.Reset();
}

void NetworkClient::IdentityDestroyed(NetworkIdentity& id) {
    if (local_) return;  // the server's Unspawn covers the host's shared objects
    auto it = spawned_.find(id.netId_);
    // The entry must still refer to this very identity: another object may hold the same net id by
    // now, and its entry has to stay.
    if (it == spawned_.end() || it->second.Weak().lock().get() != &id) return;
    spawned_.erase(it);
    id.LeaveClient();
}
