#pragma once
// The host's view of one client: its number, whether its scene is loaded (ready), its player
// object, the objects it owns and has been shown, and its address for log lines. Connection 0 is
// the host's own client and has no socket.
#include <cstdint>
#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/net/Liveness.h"
#include "platform/net/Messages.h"

class NetworkServer;

class NetworkConnection {
public:
    NetworkConnection(NetworkServer& server, int connectionId, std::string address, std::uint64_t serial, bool isLocal)
        : connectionId(connectionId), address(std::move(address)), isLocal(isLocal), server_(server), serial_(serial) {}

    const int connectionId;
    const std::string address;
    const bool isLocal;
    // Its scene is loaded: it receives spawns, client calls and synchronised values.
    bool isReady = false;

    GameObject* playerObject() const { return player_.Get(); }
    // Net ids of the objects this connection owns.
    const std::set<std::uint32_t>& owned() const { return owned_; }

    // Closes this connection from the host's side (a refusal, a kick). The manager's disconnect
    // notification follows as for any departure.
    void Disconnect();
    // Refuses this connection: the peer is told `reason` and, by `kind`, what to show its player.
    void Refuse(ByeKind kind, const std::string& reason);

    // The connection dropped: closed from the client's end without a goodbye, or silent past
    // the limit. Not so for a client that said goodbye (a player leaving) or one the host closed.
    bool Dropped() const { return dropped_; }

    // "connection 2 (127.0.0.1:50123)", for log lines.
    std::string Describe() const;

    // --- internal, kept by NetworkServer -------------------------------------------------------
    std::uint64_t serial() const { return serial_; }
    Handle<GameObject> player_;
    std::set<std::uint32_t> owned_;
    // Objects this connection has been sent a spawn for (and not a despawn).
    std::set<std::uint32_t> visible_;
    bool handshaken_ = false;
    bool hadPlayer_ = false;
    bool closing_ = false;
    bool saidBye_ = false;
    bool dropped_ = false;
    // When its hello was welcomed (real seconds): it must take its place in the room soon after.
    double handshakenAt_ = 0;
    Liveness liveness_;

private:
    NetworkServer& server_;
    std::uint64_t serial_;
};
