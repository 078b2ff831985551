#pragma once
// The clocks of one session, on either end: when the other end was last heard from and last sent
// to. Times are seconds of the engine's real-time clock (the App's unscaled time), so a frozen
// match still talks and a slow frame on this end never counts as the other end's silence: the
// transport is read before the clocks are looked at.
#include "platform/net/Wire.h"

// How long the network waits for what, in the engine's real seconds. A run whose real time is
// sped up (scripted matches) scales them with it, so they stay the wall clock's.
struct NetTimeouts {
    double keepalive = wire::kKeepaliveSeconds;
    double silence = wire::kSilenceSeconds;
    // A client: from the start of connecting to the host's welcome.
    double connect = wire::kConnectSeconds;
    // The host: from a socket's arrival to its hello.
    double handshake = 5.0;
    // The host: from a client's hello to its player object (a room player); a connection that
    // holds a place without taking it is a squatter.
    double seat = 10.0;
    // The host: how long the seat of a player whose connection dropped mid-match waits for it.
    double rejoin = 60.0;
    // Engine seconds per wall-clock second (Scaled multiplies it too), for what a player reads.
    double pace = 1.0;

    NetTimeouts Scaled(double k) const {
        return {keepalive * k, silence * k, connect * k, handshake * k, seat * k, rejoin * k, pace * k};
    }
};

class Liveness {
public:
    void Start(double now) { heardAt_ = sentAt_ = now; }
    void Heard(double now) { heardAt_ = now; }
    void Sent(double now) { sentAt_ = now; }
    bool KeepaliveDue(double now, const NetTimeouts& t) const { return now - sentAt_ >= t.keepalive; }
    bool Silent(double now, const NetTimeouts& t) const { return now - heardAt_ > t.silence; }
    double SilentFor(double now) const { return now - heardAt_; }

private:
    double heardAt_ = 0;
    double sentAt_ = 0;
};
