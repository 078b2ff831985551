#pragma once
// The host's hold on the seats of a match under way: each seated player (the host's own aside) is
// given a secret when the match begins, and a player whose connection drops keeps its seat, its
// side and its hand for a while, to be taken back only by a client that names the same player and
// shows that seat's secret. It keeps no engine state but the held player objects' handles; the
// times are the engine's real seconds, which run while the match stands still.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"

class GameObject;

class SeatHolds {
public:

    struct Seated {
        int seat = 0;
        int connectionId = 0;
        std::string name;
        std::string token;
    };
    struct Held {
        Seated seated;
        Handle<GameObject> player;
        double until = 0;
    };
    enum class Claim { Taken, NothingHeld, NoSuchName, WrongToken, WrongNumber };

    // A new secret: 128 bits from the system's random source, as 32 hexadecimal digits.
    static std::string NewToken();
    // Compares two secrets in time that does not depend on where they first differ.
    static bool SameToken(const std::string& a, const std::string& b);
    // Why a claim was refused, for the host's log line (never the secret itself).
    static const char* Why(Claim claim);

    // The match begins: its seats and their secrets (every earlier hold is forgotten).
    void Seat(std::vector<Seated> seats);
    void Clear();
    // The seat's secret, for the one message that takes it to its player.
    const std::string* TokenOf(int connectionId) const;

    // The connection of a seated player dropped at `now`: its seat is held with `player` until
    // now + seconds. False when the connection holds no seat of this match.
    bool Hold(int connectionId, GameObject* player, double now, double seconds);
    // A client asks for a held seat: on success the hold ends and `out` says what it held.
    Claim TryClaim(const std::string& name, const std::string& token, int connectionId, Held& out);
    // The holds whose time has run out by `now`, ended.
    std::vector<Held> Expired(double now);
    bool AnyHeld() const { return !held_.empty(); }
    const std::vector<Held>& HeldSeats() const { return held_; }

private:
    std::vector<Seated> seats_;
    std::vector<Held> held_;
};
