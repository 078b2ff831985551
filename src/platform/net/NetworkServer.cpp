/*
 * Runs the host's end of the network: lets clients in, acts on their messages and keeps the
 * networked objects the same on each ready client. A socket starts in waiting_ under its transport
 * serial; an accepted hello moves it to connections_ under a number, while the host's own client
 * is number 0 and is served through localInbox_ and NetworkClient instead of a socket. Closing
 * takes two steps: Disconnect marks the connection and queues its number in removals_, then
 * FinishRemovals tells the manager, destroys what the connection still owns and frees it. Spawned
 * objects live in spawned_, and each connection's owned_ and visible_ sets must follow them.
 * Changed variables wait in dirty_ for the late update, whereas spawns, owner changes and calls
 * are handed over at once.
 */
#include "platform/net/NetworkServer.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"

NetworkServer::NetworkServer(App& app) : app_(app) {
    // What the frame sent goes out twice a frame, deflated together: the relays of what was read
    // at once, the rest once the frame's updates are done.
    subscriptions_ += app_.onInput.Subscribe([this] {
        Poll();
        transport_.Flush();
    });
    subscriptions_ += app_.onLateUpdate.Subscribe([this] {
        FlushDirty();
        transport_.Flush();
    });
    subscriptions_ += app_.Scenes().sceneLoaded.Subscribe([this](const std::string& path) { SceneLoaded(path); });
    // On shutdown the objects are about to go anyway: close quietly, no callbacks.
    subscriptions_ += app_.onShutdown.Subscribe([this] {
        // Goes false first, so an IdentityDestroyed that arrives during the teardown returns
        // without unspawning or sending anything.
        active_ = false;
        spawned_.clear();
        connections_.clear();
        waiting_.clear();
        transport_.Stop();
    });
}

NetworkServer::~NetworkServer() = default;

// Gives the guarded calls one shared warning, with the refused call named by what. It does not
// stop anything itself: the caller has to return on false.
bool NetworkServer::RequireActive(const char* what) const {
    if (active_) return true;
    App::Scope scope(app_);
    Log::Warn("{} called where no server is active", what);
    return false;
}

bool NetworkServer::Start(std::uint16_t port, bool everyInterface) {
    App::Scope scope(app_);
    // A second Start succeeds without listening again, even if it asks for another port; the old
    // port stays in use.
    if (active_) {
        Log::Warn("The server is already running on port {}", Port());
        return true;
    }
    if (const Status listening = transport_.Listen(port, everyInterface); !listening) {
        Log::Error("The server could not listen on port {}: {}", port, listening.Error());
        return false;
    }
    active_ = true;
    // SendSceneTo names this scene to a client as long as no scene change is pending.
    scene_ = app_.Scenes().ActiveSceneName();
    pendingScene_.clear();
    // Ids start at 1 because a netId_ of 0 means "not spawned" throughout.
    nextNetId_ = 1;
    Log::Info("Server listening on port {} of {}", Port(), everyInterface ? "every interface" : "127.0.0.1 only");
    return true;
}

void NetworkServer::Stop() {
    if (!active_) return;
    App::Scope scope(app_);
    // Cleared before anything is torn down, so callbacks that reach guarded calls such as Spawn,
    // Destroy or SetOwner are turned away, and IdentityDestroyed does nothing.
    active_ = false;
    // Has to be read before connections_ is cleared. A local connection already closing was either
    // told by Disconnect or left by itself, so it gets no second notice.
    bool hadLocal = connections_.count(0) && !connections_[0]->closing_;
    for (auto& [id, conn] : connections_) {
        if (!conn->isLocal && !conn->closing_) SayBye(conn->serial(), "the host stopped");
    }
    connections_.clear();
    waiting_.clear();
    removals_.clear();
    localInbox_.clear();
    // The exchange empties spawned_ before the objects leave, so a lookup made from a callback
    // finds nothing instead of an object halfway out.
    NetworkIdentity::LeaveAndDestroy(app_, std::exchange(spawned_, {}), &NetworkIdentity::LeaveServer);
    dirty_.clear();
    transport_.Stop();
    pendingScene_.clear();
    Log::Info("Server stopped");
    // Comes last, when the server's own state is already empty, so whatever the client does in
    // response meets a stopped server.
    if (hadLocal) app_.Service<NetworkClient>().LocalConnectionClosed("the host stopped");
}

// Treats a closing connection as gone, though it stays in connections_ until FinishRemovals. The
// pointer belongs to the map and must not be kept past that removal.
NetworkConnection* NetworkServer::Connection(int connectionId) const {
    auto it = connections_.find(connectionId);
    if (it == connections_.end() || it->second->closing_) return nullptr;
    return it->second.get();
}

// The host's own client is in this list too, since AcceptLocalClient marks it as handshaken.
std::vector<NetworkConnection*> NetworkServer::Connections() const {
    std::vector<NetworkConnection*> out;
    for (auto& [id, conn] : connections_)
        if (!conn->closing_ && conn->handshaken_) out.push_back(conn.get());
    return out;
}

// --- main loop ------------------------------------------------------------------------------------

void NetworkServer::Poll() {
    // The transport runs even when stopped, so a Bye queued by Stop() still leaves.
    transport_.Poll(app_.time.unscaledTime);
    // Once stopped, drained events are thrown away, except that a peer's disconnect is still
    // answered so the transport can let go of that socket.
    if (!active_) {
        for (auto& e : transport_.Drain())
            if (e.kind == TransportEvent::Kind::Disconnected) transport_.Disconnect(e.serial, false);
        return;
    }
    for (auto& e : transport_.Drain()) {
        HandleTransportEvent(e);
        // Removal waits until the handler has returned, because the handler still holds a
        // reference to the connection it may have closed.
        FinishRemovals();
        // A handler can stop the server; the remaining events belong to connections that no longer
        // exist.
        if (!active_) return;
    }
    while (active_ && !localInbox_.empty()) {
        // Moved out and popped before it is handled, because handling may append to localInbox_ or
        // clear it. Messages added meanwhile are read in this same loop.
        auto payload = std::move(localInbox_.front());
        localInbox_.pop_front();
        if (NetworkConnection* local = LocalConnection()) HandleFrame(*local, payload);
        FinishRemovals();
    }
    if (!active_) return;
    // After the reading: a long frame here is never taken for a peer's silence.
    CheckClocks();
    FinishRemovals();
    LogTrouble();
}

// Applies three limits: time to say hello, time to take a place after it, and time without a
// sound. All compare against unscaledTime, so a scaled or paused game clock does not stretch them.
void NetworkServer::CheckClocks() {
    const double now = app_.time.unscaledTime;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // The limit itself still passes. With a limit of 5 s, a socket opened at 100.0 is kept at
        // 105.0 and closed at the first check after that.
        if (now - it->second.openedAt <= timeouts.handshake) {
            ++it;
            continue;
        }
        // Counted for LogTrouble rather than logged here, and closed without a Bye.
        unjoined_.Add("no hello within " + std::to_string(static_cast<int>(timeouts.handshake)) + " s");
        transport_.Disconnect(it->first, false);
        it = waiting_.erase(it);
    }
    // Encoded once, since the same bytes serve each connection that needs them.
    const auto keepalive = MessageCodec::Encode(KeepaliveMsg{});
    // Disconnect leaves connections_ untouched and only queues the removal, which is what allows
    // closing connections inside this loop.
    for (auto& [id, c] : connections_) {
        NetworkConnection& conn = *c;
        if (conn.isLocal || conn.closing_) continue;
        // Measured from the hello, so keepalives do not buy more time. hadPlayer_ stays set when a
        // player object later goes, so a client that once had one is not closed for lacking one
        // now.
        if (!conn.hadPlayer_ && now - conn.handshakenAt_ > timeouts.seat) {
            Disconnect(conn,
                       "took no place in the room within " + std::to_string(static_cast<int>(timeouts.seat)) +
                           " s of its hello",
                       true, "it took no place in the room after its hello");
        } else if (conn.liveness_.Silent(now, timeouts)) {
            const std::string silence = std::to_string(static_cast<int>(timeouts.silence)) + " s";
            // Set before the removal runs, so the manager can already read it in
            // OnServerDisconnect.
            conn.dropped_ = true;
            Disconnect(conn, "heard nothing from it for " + silence, false,
                       "the host heard nothing from this client for " + silence, ByeKind::Unheard);
        } else if (conn.liveness_.KeepaliveDue(now, timeouts)) {
            SendTo(conn, keepalive);
        }
    }
}

// Reports trouble as totals with one detail as a sample, so a burst of failing sockets does not
// fill the log with a line each. A count of zero logs nothing.
void NetworkServer::LogTrouble() {
    std::string detail;
    if (auto n = transport_.acceptFailures.Take(detail))
        Log::Warn("Could not accept a connection ({}), {} time(s) since the last report; trying again after a pause",
                  detail, n);
    if (auto n = transport_.droppedOverCap.Take(detail))
        Log::Warn("Closed {} connection(s) over the cap of {} held at once ({})", n, transport_.maxPeers, detail);
    if (auto n = unjoined_.Take(detail))
        Log::Info("Closed {} connection(s) that never said hello (latest: {})", n, detail);
}

void NetworkServer::HandleTransportEvent(TransportEvent& e) {
    const double now = app_.time.unscaledTime;
    switch (e.kind) {
        case TransportEvent::Kind::Connected:
            // Keyed by serial because the socket has no connection number until Welcome.
            waiting_[e.serial] = Waiting{e.address, now};
            return;
        case TransportEvent::Kind::Frame:
            // A serial is either waiting or connected, as Welcome erases it here before creating
            // the connection. Frames from a connection that is already closing match neither
            // branch and are dropped.
            if (waiting_.count(e.serial)) {
                HandleWaitingFrame(e.serial, e.payload);
            } else if (NetworkConnection* conn = OpenConnectionOf(e)) {
                // Noted before decoding: any complete frame proves the peer is there, whatever it
                // holds.
                conn->liveness_.Heard(now);
                HandleFrame(*conn, e.payload);
            }
            return;
        case TransportEvent::Kind::Disconnected: {
            // Whatever was answered before the peer went still leaves (it may only have
            // half-closed); then the socket goes.
            transport_.Disconnect(e.serial, true);
            if (auto w = waiting_.find(e.serial); w != waiting_.end()) {
                if (e.fault)
                    Log::Error("Closed the connection from {} before its hello: {}", w->second.address, e.reason);
                else if (!e.dropped)
                    unjoined_.Add(e.reason);
                waiting_.erase(w);
                return;
            }
            NetworkConnection* conn = OpenConnectionOf(e);
            // Null also for a connection already closing: that one has been logged and queued, and
            // must not be queued twice.
            if (!conn) return;
            if (e.fault)
                Log::Error("Closed {}: {}", conn->Describe(), e.reason);
            else
                Log::Info("{} left: {}", conn->Describe(), e.reason);
            // Marked by hand instead of through Disconnect, because the peer is gone and needs no
            // Bye. Poll finishes the removal right after this event.
            conn->closing_ = true;
            // Tells a lost line from a fault: a peer closed for a fault does not count as dropped.
            conn->dropped_ = !e.fault;
            removals_.push_back(conn->connectionId);
            return;
        }
        case TransportEvent::Kind::ConnectFailed:
            return;
    }
}

NetworkConnection* NetworkServer::OpenConnectionOf(const TransportEvent& e) const {
    // Found by serial: frames that came in the same read as the hello still carry no number.
    for (auto& [id, conn] : connections_)
        if (!conn->isLocal && conn->serial() == e.serial) return conn->closing_ ? nullptr : conn.get();
    return nullptr;
}

void NetworkServer::HandleWaitingFrame(std::uint64_t serial, std::span<const std::uint8_t> payload) {
    // The message pointers taken below point into this result, so it has to live to the end of the
    // function.
    const Result<AnyMessage> decoded = MessageCodec::Decode(payload);
    if (!decoded) {
        RefuseWaiting(serial, decoded.Error());
        return;
    }
    const AnyMessage& msg = decoded.Value();
    auto* hello = std::get_if<HelloMsg>(&msg);
    if (!hello) {
        RefuseWaiting(serial, std::string("sent ") + MessageCodec::Name(msg) + " before its hello");
        return;
    }
    if (hello->magic != wire::kMagic) {
        RefuseWaiting(serial, "not a client of this game (wrong handshake magic)");
        return;
    }
    if (hello->version != wire::kProtocolVersion) {
        // The log and the client each get their own wording. With the host on 7 and the client on
        // 6, the log reads "protocol version 6, this host speaks 7" and the client is told "the
        // host speaks protocol version 7, this client 6".
        RefuseWaiting(serial,
                      "protocol version " + std::to_string(hello->version) + ", this host speaks " +
                          std::to_string(wire::kProtocolVersion),
                      "the host speaks protocol version " + std::to_string(wire::kProtocolVersion) + ", this client " +
                          std::to_string(hello->version));
        return;
    }
    Welcome(serial);
}

// Turns away a socket that has no connection object yet, so no manager callback runs. With toPeer
// empty, the peer is told the same words as the log.
void NetworkServer::RefuseWaiting(std::uint64_t serial, const std::string& why, const std::string& toPeer) {
    auto it = waiting_.find(serial);
    if (it == waiting_.end()) return;
    App::Scope scope(app_);
    Log::Error("Closed the connection from {} before its hello: {}", it->second.address, why);
    // Erased only after the address has been logged from it. The later disconnect event for this
    // serial then finds no entry and is not reported again.
    waiting_.erase(it);
    SayBye(serial, toPeer.empty() ? why : toPeer);
}

// Handles socket peers and the host's own client alike. Anything malformed, or of a kind only a
// host sends, closes the connection as a fault.
void NetworkServer::HandleFrame(NetworkConnection& conn, std::span<const std::uint8_t> payload) {
    const Result<AnyMessage> decoded = MessageCodec::Decode(payload);
    if (!decoded) {
        Disconnect(conn, decoded.Error(), true);
        return;
    }
    const AnyMessage& msg = decoded.Value();
    if (auto* cmd = std::get_if<CommandMsg>(&msg)) {
        HandleCommand(conn, *cmd);
    } else if (std::holds_alternative<ReadyMsg>(msg)) {
        if (conn.isReady) return;  // a repeated report changes nothing
        // With a manager present, readiness is its decision: nothing here calls SetClientReady, so
        // OnServerReady has to see to it before the client receives objects.
        if (NetworkManager* m = NetworkManager::Singleton(app_))
            m->OnServerReady(conn);
        else
            SetClientReady(conn);
    } else if (std::holds_alternative<AddPlayerMsg>(msg)) {
        if (NetworkManager* m = NetworkManager::Singleton(app_))
            m->OnServerAddPlayer(conn);
        else
            Log::Warn("{} asked for a player, but there is no network manager to make one", conn.Describe());
    } else if (auto* bye = std::get_if<ByeMsg>(&msg)) {
        // Makes Disconnect skip the answering Bye.
        conn.saidBye_ = true;
        Disconnect(conn, "left: " + bye->reason, false);
    } else if (auto* rejoin = std::get_if<RejoinMsg>(&msg)) {
        if (NetworkManager* m = NetworkManager::Singleton(app_))
            m->OnServerRejoin(conn, rejoin->name, rejoin->token);
        else
            conn.Refuse(ByeKind::Other, "this host has no seat to come back to");
    } else if (auto* rpc = std::get_if<RpcMsg>(&msg)) {
        HandleClientRpc(conn, *rpc);
    } else if (std::holds_alternative<KeepaliveMsg>(msg)) {
        // Heard: that is all it is for.
    } else if (std::holds_alternative<HelloMsg>(msg)) {
        Disconnect(conn, "sent a second hello", true);
    } else {
        Disconnect(conn, std::string("sent a ") + MessageCodec::Name(msg) + " message, which only a host sends", true);
    }
}

void NetworkServer::Welcome(std::uint64_t serial) {
    auto it = waiting_.find(serial);
    if (it == waiting_.end()) return;
    // A copy, because the erase on the next line destroys the entry.
    const Waiting w = it->second;
    waiting_.erase(it);
    // Only now does it take a number, so sockets that never say hello cannot push a player's
    // number past the room.
    const int number = transport_.AssignNumber(serial);
    if (number < 0) return;
    if (connections_.count(number)) {
        // Cannot happen while numbers are handed out by ConnectionNumbers; refuse loudly.
        Log::Error("Connection number {} is already taken; dropping {}", number, w.address);
        transport_.Disconnect(serial, false);
        return;
    }
    auto owned = std::make_unique<NetworkConnection>(*this, number, w.address, serial, false);
    NetworkConnection& conn = *owned;
    // Stored before OnServerConnect runs, so the manager can already look the connection up by
    // number, and a refusal has an entry to remove.
    connections_[number] = std::move(owned);
    const double now = app_.time.unscaledTime;
    conn.handshaken_ = true;
    conn.handshakenAt_ = now;
    conn.liveness_.Start(now);
    Log::Info("{} connected", conn.Describe());
    // The manager decides first, so a refused client is told so instead of being welcomed and
    // dropped.
    if (NetworkManager* mgr = NetworkManager::Singleton(app_)) mgr->OnServerConnect(conn);
    // A refusal through Disconnect only marks the connection and queues it, so it can still be
    // read here; Poll removes it after the event.
    if (conn.closing_) return;
    WelcomeMsg welcome;
    // Sixteen bits on the wire, so connection numbers have to stay within 65535.
    welcome.connectionId = static_cast<std::uint16_t>(conn.connectionId);
    SendTo(conn, MessageCodec::Encode(welcome));
}

// Checks run from the excusable to the serious: a vanished object or a recent change of owner only
// drops the command, while an unknown call or a foreign object closes the connection. Arguments
// are read last, after the sender's right to the object is settled.
void NetworkServer::HandleCommand(NetworkConnection& conn, const CommandMsg& m) {
    NetworkIdentity* id = Find(m.netId);
    if (!id) {
        // It may have been destroyed while the command was on its way: not the sender's fault.
        Log::Debug("Command for unknown net id {} from {} dropped", m.netId, conn.Describe());
        return;
    }
    RemoteCallBase* call = id->FindCall(m.behaviour, m.callHash);
    if (!call || call->kind() != RemoteCallBase::Kind::Command) {
        Disconnect(conn, "unknown command on object " + std::to_string(m.netId) + " ('" + id->gameObject().name + "')",
                   true, "it sent a command this game does not have");
        return;
    }
    if (id->owner_ != conn.connectionId && id->previousOwner_ == conn.connectionId) {
        // The object changed hands while the command was on its way: the old owner's last
        // commands are dropped, not held against it.
        Log::Warn("Command {} on object {} ('{}') from {}, which no longer owns it, dropped", call->Name(), m.netId,
                  id->gameObject().name, conn.Describe());
        return;
    }
    if (id->owner_ != conn.connectionId) {
        Disconnect(conn,
                   "Command " + call->Name() + " on object " + std::to_string(m.netId) + " ('" + id->gameObject().name +
                       "'), which it does not own",
                   true, "it gave an order for another player's piece or player");
        return;
    }
    NetReader r(m.args);
    // Object arguments travel as net ids. One that is unknown or already destroyed resolves to
    // null, so a command must expect null objects.
    r.resolveObject = [this](std::uint32_t netId) { return FindObject(netId); };
    const Status ran = call->Invoke(r);
    // The reader is asked first: unreadable bytes are the client's fault and close the connection.
    // Arguments that read well but that the command turns down only leave a warning.
    if (r.Failed())
        Disconnect(conn, "malformed arguments of Command " + call->Name() + ": " + r.Error(), true,
                   "it sent an order the host could not read");
    else if (!ran)
        Log::Warn("Refused Command {} on object {} ('{}') from {}: {}", call->Name(), m.netId, id->gameObject().name,
                  conn.Describe(), ran.Error());
}

void NetworkServer::HandleClientRpc(NetworkConnection& conn, const RpcMsg& m) {
    // Client calls flow from the host only; one arriving here is refused in the words the game's
    // log readers know.
    NetworkIdentity* id = Find(m.netId);
    // The lookup only picks the log wording. Both outcomes close the connection, so a null object
    // or call is no problem.
    RemoteCallBase* call = id ? id->FindCall(m.behaviour, m.callHash) : nullptr;
    const char* toPeer = "it sent a call that only the host sends";
    if (call)
        Disconnect(conn, "RPC " + call->Name() + " called on server.", true, toPeer);
    else
        Disconnect(conn, "sent an Rpc message, which only a host sends", true, toPeer);
}

// --- connections ----------------------------------------------------------------------------------

void NetworkServer::Disconnect(NetworkConnection& conn, const std::string& reason, bool fault,
                               const std::string& toPeer, ByeKind kind) {
    // The first reason wins. This also keeps the number from entering removals_ twice.
    if (conn.closing_) return;
    App::Scope scope(app_);
    conn.closing_ = true;
    if (fault)
        Log::Error("Closed {}: {}", conn.Describe(), reason);
    else
        Log::Info("Closed {}: {}", conn.Describe(), reason);
    if (conn.isLocal) {
        // The local client has no socket, so it is told by a direct call. closing_ is already set,
        // so a LocalClientLeft called in response returns at once.
        app_.Service<NetworkClient>().LocalConnectionClosed(reason);
    } else if (conn.saidBye_) {
        // It has gone already: nobody reads an answer.
        transport_.Disconnect(conn.serial(), false);
    } else {
        SayBye(conn.serial(), toPeer.empty() ? reason : toPeer, kind);
    }
    // The connection object outlives this call, so callers may go on using their reference until
    // FinishRemovals runs.
    removals_.push_back(conn.connectionId);
}

void NetworkServer::SayBye(std::uint64_t serial, const std::string& reason, ByeKind kind) {
    ByeMsg bye;
    bye.kind = kind;
    // Cut to the wire limit, because reasons can hold text of any length, such as the one a client
    // gave in its own Bye.
    bye.reason = reason.substr(0, wire::kMaxReason);
    transport_.Send(serial, MessageCodec::Encode(bye));
    // Follows the Send and passes true, so the queued Bye still leaves before the socket closes.
    transport_.Disconnect(serial, true);
}

void NetworkServer::FinishRemovals() {
    while (!removals_.empty()) {
        int id = removals_.front();
        // Taken off before the removal runs, since manager callbacks may queue more numbers or
        // finish removals themselves. For the same reason the loop reads the front anew each time
        // instead of holding an iterator.
        removals_.erase(removals_.begin());
        auto it = connections_.find(id);
        // Already removed, for instance by a nested call.
        if (it == connections_.end()) continue;
        RemoveConnection(*it->second);
    }
}

void NetworkServer::RemoveConnection(NetworkConnection& conn) {
    // Copied because the erase at the end destroys conn; nothing may touch the reference after
    // that.
    int number = conn.connectionId;
    // The manager runs while owned_ is still filled, so it can save an object by giving it to
    // another owner or to none: SetOwner takes it off the list. What remains is destroyed from a
    // copy of the set, as Unspawn erases from owned_ while the loop runs.
    if (conn.handshaken_ && active_) {
        if (NetworkManager* m = NetworkManager::Singleton(app_)) m->OnServerDisconnect(conn);
    }
    // Whatever the manager left owned goes with its owner.
    if (active_)
        for (std::uint32_t netId : std::set<std::uint32_t>(conn.owned_))
            if (NetworkIdentity* id = Find(netId)) Destroy(&id->gameObject());
    // Only a connection that never had a player gives its number back here.
    if (!conn.hadPlayer_) transport_.ReleaseUnused(number);
    connections_.erase(number);
}

// Connects the host's own client as number 0, with no hello, no Welcome and no time limits:
// CheckClocks skips local connections.
void NetworkServer::AcceptLocalClient() {
    if (!RequireActive("Connecting the host's client")) return;
    if (connections_.count(0)) return;
    auto conn = std::make_unique<NetworkConnection>(*this, 0, "local", 0, true);
    conn->handshaken_ = true;
    NetworkConnection& ref = *conn;
    connections_[0] = std::move(conn);
    Log::Info("{} connected", ref.Describe());
    if (NetworkManager* m = NetworkManager::Singleton(app_)) m->OnServerConnect(ref);
    // Done here because this call need not come from Poll. If the manager refused the client, its
    // connection is gone after this line.
    FinishRemovals();
}

void NetworkServer::LocalClientLeft() {
    auto it = connections_.find(0);
    if (it == connections_.end() || it->second->closing_) return;
    it->second->closing_ = true;
    // What the client sent but the server has not read yet is dropped with it.
    localInbox_.clear();
    Log::Info("{} left", it->second->Describe());
    removals_.push_back(0);
    FinishRemovals();
}

void NetworkServer::SendTo(NetworkConnection& conn, std::span<const std::uint8_t> payload) {
    if (conn.closing_) return;
    // The size is checked before the local branch, so a message too large for the wire fails for
    // the host's client as well and not just for remote ones.
    if (payload.size() > wire::kMaxFramePayload) {
        Log::Error("A message of {} bytes to {} is over the frame cap and was not sent", payload.size(), conn.Describe());
        return;
    }
    if (conn.isLocal) {
        // Passed as its own copy, since the span may point into a buffer that the caller reuses or
        // frees.
        app_.Service<NetworkClient>().ReceiveLocal(std::vector<std::uint8_t>(payload.begin(), payload.end()));
        return;
    }
    transport_.Send(conn.serial(), payload);
    // Recorded for the keepalive clock: ordinary traffic takes the place of a keepalive.
    conn.liveness_.Sent(app_.time.unscaledTime);
}

// --- objects --------------------------------------------------------------------------------------

GameObject* NetworkServer::Instantiate(const std::string& templateName) {
    App::Scope scope(app_);
    GameObject* o = app_.TemplatesRegistry().Instantiate(templateName);
    // Recorded because clients build their copy from this name, and Spawn refuses an object
    // without one.
    if (auto* id = o ? o->GetComponent<NetworkIdentity>() : nullptr) id->templateName = templateName;
    return o;
}

GameObject* NetworkServer::Instantiate(const std::string& templateName, Vec3 position, Quat rotation) {
    App::Scope scope(app_);
    GameObject* o = app_.TemplatesRegistry().Instantiate(templateName, position, rotation);
    if (auto* id = o ? o->GetComponent<NetworkIdentity>() : nullptr) id->templateName = templateName;
    return o;
}

bool NetworkServer::Spawn(GameObject* object, NetworkConnection* owner) {
    if (!RequireActive("Spawn")) return false;
    App::Scope scope(app_);
    NetworkIdentity* id = object ? object->GetComponent<NetworkIdentity>() : nullptr;
    if (!id) {
        Log::Error("Cannot spawn '{}': it has no NetworkIdentity", object ? object->name : "null");
        return false;
    }
    if (id->netId_ != 0) {
        // Spawning again can change the owner but not take it away: a null owner leaves the
        // present one in place.
        if (owner) SetOwner(*id, owner);
        return true;
    }
    if (id->templateName.empty()) {
        Log::Error("Cannot spawn '{}': its NetworkIdentity names no template for the clients to build", object->name);
        return false;
    }
    id->netId_ = nextNetId_++;
    id->isServer_ = true;
    id->owner_ = owner ? owner->connectionId : -1;
    // owner_ on the object and owned_ on the connection record the same fact and must change
    // together.
    if (owner) owner->owned_.insert(id->netId_);
    id->CollectBehaviours();
    // Registered before the start callbacks, so they can already find the object by id, or despawn
    // it.
    spawned_[id->netId_] = Handle<NetworkIdentity>(id);
    id->InvokeStartServer();
    if (!active_ || id->netId_ == 0) return false;  // a callback stopped the server or despawned it
    // Sent after the callbacks, so values they set travel inside the spawn itself. Clients that
    // are not ready receive the object later, from SetClientReady.
    for (auto& [n, conn] : connections_)
        if (conn->isReady && !conn->closing_) SendSpawn(*conn, *id);
    return true;
}

void NetworkServer::SendSpawn(NetworkConnection& conn, NetworkIdentity& id) {
    SpawnMsg m;
    m.netId = id.netId_;
    m.templateName = id.templateName;
    // The flags depend on the receiver, which is why a spawn is built anew for each connection.
    m.flags = FlagsFor(conn, id);
    m.position = id.transform().position();
    m.rotation = id.transform().rotation();
    NetWriter state;
    id.WriteState(state);
    m.state = state.Take();
    // From here on the connection counts as knowing the object; owner changes, variables, calls
    // and the despawn are sent only to connections with this entry.
    conn.visible_.insert(id.netId_);
    SendTo(conn, MessageCodec::Encode(m));
}

// Works out both flags for one receiver. Connection 2 gets both for the player it owns, but
// kFlagOwned alone for another object of its own. An object without an owner holds -1, which
// matches no connection number.
std::uint8_t NetworkServer::FlagsFor(const NetworkConnection& conn, const NetworkIdentity& id) const {
    std::uint8_t flags = 0;
    if (id.owner_ == conn.connectionId) flags |= kFlagOwned;
    if (conn.playerObject() == &id.gameObject()) flags |= kFlagLocalPlayer;
    return flags;
}

void NetworkServer::SendOwner(NetworkConnection& conn, NetworkIdentity& id) {
    if (!conn.visible_.count(id.netId_)) return;  // its spawn will carry the flags
    OwnerMsg m;
    m.netId = id.netId_;
    // Carries the full flags rather than a change, so losing an object is simply a message without
    // kFlagOwned.
    m.flags = FlagsFor(conn, id);
    SendTo(conn, MessageCodec::Encode(m));
}

void NetworkServer::SetOwner(NetworkIdentity& id, NetworkConnection* owner) {
    if (!RequireActive("Changing an object's owner")) return;
    if (!id.isServer_) {
        Log::Warn("'{}' is not spawned; spawn it before giving it an owner", id.gameObject().name);
        return;
    }
    int newOwner = owner ? owner->connectionId : -1;
    if (id.owner_ == newOwner) return;
    // The old owner may be a connection on its way out, whose objects are about to go with it:
    // taking one back must take it off that list too.
    auto was = connections_.find(id.owner_);
    NetworkConnection* old = was != connections_.end() ? was->second.get() : nullptr;
    // Remembers one step back, for commands still on their way. Passing from 2 to 3 stores 2, and
    // from 3 to 4 stores 3. Releasing to -1 stores the old owner, and a later handover from -1
    // leaves that value alone.
    if (id.owner_ >= 0) id.previousOwner_ = id.owner_;
    id.owner_ = newOwner;
    if (old) {
        old->owned_.erase(id.netId_);
        // The list above is corrected even for a closing connection, but only an open one is told.
        if (!old->closing_) SendOwner(*old, id);
    }
    if (owner) {
        owner->owned_.insert(id.netId_);
        SendOwner(*owner, id);
    }
}

bool NetworkServer::AddPlayerForConnection(NetworkConnection& conn, GameObject* player) {
    if (!RequireActive("AddPlayerForConnection")) return false;
    if (conn.playerObject()) {
        Log::Warn("{} already has a player object; use ReplacePlayerForConnection", conn.Describe());
        return false;
    }
    return ReplacePlayerForConnection(conn, player);
}

bool NetworkServer::ReplacePlayerForConnection(NetworkConnection& conn, GameObject* player) {
    if (!RequireActive("ReplacePlayerForConnection")) return false;
    NetworkIdentity* id = player ? player->GetComponent<NetworkIdentity>() : nullptr;
    if (!id) {
        Log::Error("Cannot make '{}' a player object: it has no NetworkIdentity", player ? player->name : "null");
        return false;
    }
    GameObject* oldPlayer = conn.playerObject();
    // Set before any flags go out, because FlagsFor compares against the current player: the old
    // object must already lose kFlagLocalPlayer and the new one gain it.
    conn.player_ = player;
    conn.hadPlayer_ = true;
    if (oldPlayer && oldPlayer != player) {
        if (auto* oldId = oldPlayer->GetComponent<NetworkIdentity>(); oldId && oldId->isServer_) {
            // Giving up ownership sends the new flags by itself. An old player this connection did
            // not own needs them sent directly.
            if (oldId->owner_ == conn.connectionId)
                SetOwner(*oldId, nullptr);
            else
                SendOwner(conn, *oldId);  // no longer its local player
        }
    }
    // An unspawned player gets its owner and flags with its spawn.
    if (id->netId_ == 0) return Spawn(player, &conn);
    // SetOwner returns without sending when the owner is unchanged, so an object already owned
    // needs SendOwner to announce that it is now the player.
    if (id->owner_ != conn.connectionId)
        SetOwner(*id, &conn);
    else
        SendOwner(conn, *id);
    return true;
}

// Null for an unknown id and also for an entry whose object has already gone, since the handle is
// resolved on each call.
NetworkIdentity* NetworkServer::Find(std::uint32_t netId) const {
    auto it = spawned_.find(netId);
    return it == spawned_.end() ? nullptr : it->second.Get();
}

std::vector<NetworkIdentity*> NetworkServer::Spawned() const {
    std::vector<NetworkIdentity*> out;
    for (auto& [netId, h] : spawned_)
        if (NetworkIdentity* id = h.Get()) out.push_back(id);
    return out;
}

GameObject* NetworkServer::FindObject(std::uint32_t netId) const {
    NetworkIdentity* id = Find(netId);
    return id ? &id->gameObject() : nullptr;
}

void NetworkServer::Destroy(GameObject* object) {
    if (!RequireActive("Destroy of a networked object")) return;
    if (!object) return;
    // Unspawned first, so the clients hear of it while the object still exists. A later
    // IdentityDestroyed finds no entry and sends no second despawn.
    if (auto* id = object->GetComponent<NetworkIdentity>()) Unspawn(*id);
    app_.Destroy(object);
}

void NetworkServer::IdentityDestroyed(NetworkIdentity& id) {
    // Covers objects that go without passing through Destroy. During Stop active_ is already
    // false, so no despawns are sent.
    if (active_) Unspawn(id);
}

void NetworkServer::Unspawn(NetworkIdentity& id) {
    if (!id.isServer_ || id.netId_ == 0) return;
    std::uint32_t netId = id.netId_;
    auto it = spawned_.find(netId);
    if (it == spawned_.end()) return;
    // Erased before any message or callback, so a nested Unspawn of the same object stops at the
    // lookup above.
    spawned_.erase(it);
    DespawnMsg m;
    m.netId = netId;
    auto payload = MessageCodec::Encode(m);
    for (auto& [n, conn] : connections_) {
        // Both sets are cleaned on each connection, closing ones included. Connections that never
        // saw the object get no despawn.
        conn->owned_.erase(netId);
        if (!conn->visible_.erase(netId) || conn->isLocal) continue;
        SendTo(*conn, payload);
    }
    // The host's client shares the object: it stops being a client object right here.
    if (id.isClient_) app_.Service<NetworkClient>().HostObjectDespawned(id);
    id.LeaveServer();
}

void NetworkServer::SetClientReady(NetworkConnection& conn) {
    if (!RequireActive("SetClientReady")) return;
    if (conn.isReady || conn.closing_) return;
    // Set before the snapshot, so an object spawned during the loop reaches this client through
    // Spawn, though the snapshot lacks it.
    conn.isReady = true;
    // Snapshot: a callback on the way may spawn or destroy.
    std::vector<Handle<NetworkIdentity>> all;
    for (auto& [netId, h] : spawned_) all.push_back(h);
    // The handles are resolved one at a time, so an object destroyed by an earlier step reads as
    // null and is skipped.
    for (auto& h : all)
        if (NetworkIdentity* id = h.Get(); id && id->isServer_ && !conn.closing_) SendSpawn(conn, *id);
}

// Lists an object once, however many of its variables change. Values are read at the flush, so
// several changes in one frame leave as one update with the last value.
void NetworkServer::MarkDirty(NetworkIdentity& id) {
    if (std::find(dirty_.begin(), dirty_.end(), id.netId_) == dirty_.end()) dirty_.push_back(id.netId_);
}

void NetworkServer::FlushDirty() {
    if (!active_ || dirty_.empty()) return;
    // Emptied up front, so anything marked while the updates are written waits for the next flush
    // instead of changing the list being walked.
    auto dirty = std::exchange(dirty_, {});
    for (std::uint32_t netId : dirty) {
        NetworkIdentity* id = Find(netId);
        if (!id) continue;
        for (NetworkBehaviour* b : id->Behaviours()) {
            // Taken once for all receivers. A client that is not ready misses this update and gets
            // the object's state with its spawn.
            std::uint64_t mask = b->TakeDirtyMask();
            if (!mask) continue;
            SyncVarsMsg m;
            m.netId = netId;
            m.behaviour = b->index_;
            m.mask = mask;
            NetWriter w;
            b->WriteSyncVars(w, mask);
            m.values = w.Take();
            // Encoded once per behaviour and shared. The host's client is left out below because
            // it uses the same objects.
            auto payload = MessageCodec::Encode(m);
            for (auto& [n, conn] : connections_)
                if (!conn->isLocal && conn->isReady && conn->visible_.count(netId)) SendTo(*conn, payload);
        }
    }
}

void NetworkServer::SendRpc(NetworkIdentity& id, const std::vector<std::uint8_t>& payload, NetworkConnection* target,
                            const std::string& name, const NetworkConnection* except) {
    if (!RequireActive("A client call")) return;
    // Checked here as well as in SendTo, so an oversized call logs one error with its name rather
    // than one per receiver.
    if (payload.size() > wire::kMaxFramePayload) {
        Log::Error("RPC {} of {} bytes is over the frame cap and was not sent", name, payload.size());
        return;
    }
    if (target) {
        // A target that is not ready or does not know the object is passed over without a log
        // line.
        if (target->isReady && target->visible_.count(id.netId_)) SendTo(*target, payload);
        return;
    }
    // Includes the host's own client, which gets the call through ReceiveLocal. Nothing here
    // flushes dirty_, so a call can leave ahead of variable changes made earlier in the same
    // frame.
    for (auto& [n, conn] : connections_)
        if (conn.get() != except && conn->isReady && conn->visible_.count(id.netId_)) SendTo(*conn, payload);
}

// --- scenes ---------------------------------------------------------------------------------------

void NetworkServer::ChangeScene(const std::string& scenePath) {
    if (!RequireActive("ServerChangeScene")) return;
    App::Scope scope(app_);
    if (!app_.Scenes().Has(scenePath)) {
        Log::Error("ServerChangeScene: '{}' is not a known scene", scenePath);
        return;
    }
    // Anything changed so far goes out before the clients start loading.
    FlushDirty();
    pendingScene_ = scenePath;
    SceneChangeMsg m;
    m.scenePath = scenePath;
    auto payload = MessageCodec::Encode(m);
    for (auto& [n, conn] : connections_) {
        // Holds back spawns, variables and calls until the client reports ready again. It also
        // lets that report count, since HandleFrame ignores one from a client already marked
        // ready.
        conn->isReady = false;
        if (!conn->isLocal) SendTo(*conn, payload);
    }
    // The host's client shares this App's scene: it is not told, it follows the server's load.
    app_.Service<NetworkClient>().HostSceneChanging();
    NetworkManager::BeginSceneLoad(app_, scenePath);
}

void NetworkServer::SendSceneTo(NetworkConnection& conn) {
    if (!RequireActive("SendSceneTo") || conn.closing_ || conn.isLocal) return;
    conn.isReady = false;
    SceneChangeMsg m;
    // In the middle of a change the target scene wins: with scene_ "A" and pendingScene_ "B", the
    // client is sent straight to "B".
    m.scenePath = pendingScene_.empty() ? scene_ : pendingScene_;
    SendTo(conn, MessageCodec::Encode(m));
}

void NetworkServer::SceneLoaded(const std::string& path) {
    // Skips loads that ChangeScene did not ask for, and a load that a newer ChangeScene has since
    // replaced.
    if (!active_ || pendingScene_.empty() || path != pendingScene_) return;
    // Both names are updated before the manager is told, so its callback can send clients the new
    // scene or begin another change without having it overwritten.
    pendingScene_.clear();
    scene_ = path;
    if (NetworkManager* m = NetworkManager::Singleton(app_)) m->OnServerSceneChanged(path);
    // Tested again because the manager's callback may have stopped the server.
    if (active_) app_.Service<NetworkClient>().HostSceneLoaded();
}
