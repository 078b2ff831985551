#pragma once
// Hands out the small numbers of remote connections. The host's own connection is 0; the rules
// for the others are the ones the rooms' seat order rests on:
//  - a new client takes the oldest number from the queue of freed numbers if there is one,
//    otherwise the counter (starting at 0) goes up by one and its value is the number;
//  - the game's manager, when a player's connection closes, either resets the counter to 0
//    (two-player rooms) or queues the number for reuse (four-player rooms).
// Two mends keep numbers within 1..maxConnections-1 in a full room:
//  - a connection that closes without ever owning a player (refused, or gone before its
//    handshake) gives its number back by ReleaseUnused: the counter steps back over it when it was
//    the latest, otherwise the number is offered before the counter goes up;
//  - a number still held by an open connection is never handed out twice, whatever the manager
//    reported.
#include <deque>
#include <set>

class ConnectionNumbers {
public:
    int Allocate();
    // The connection holding `number` has closed.
    void Closed(int number);

    void ResetCounter();
    void QueueForReuse(int number);
    void ReleaseUnused(int number);

    bool InUse(int number) const { return inUse_.count(number) != 0; }

private:
    int counter_ = 0;
    std::deque<int> freed_;
    std::set<int> unused_;
    std::set<int> inUse_;
};
