#pragma once
// What one networked referee class announces, and its striker points. Game2PManeger and
// Game4Maneger each keep their own copy (their own Statics), so the two never hear each other;
// only the referee core raises them, and only on the host.
#include "netplay/SiblingOrderedPoints.h"
#include "platform/core/ClassEvent.h"

class GameObject;
class NetRefereeCore;
class NetworkIdentity;

struct NetRefereeEvents {
    // connection number of the striking player, redInHole, foulStrike: at each new turn.
    ClassEvent<NetRefereeCore, int, bool, bool> OnDiskSpawnGamePlayer;
    // the striking player's object (null when its connection has gone), seat: at each new turn.
    ClassEvent<NetRefereeCore, NetworkIdentity*, int> OnDiskSpawn;
    // at each new turn, before the pieces change owner.
    ClassEvent<NetRefereeCore> EventAuthorityChange;
    // winner: once, when a side has won.
    ClassEvent<NetRefereeCore, int> GameEnds;
    // on every peer, when a player has left.
    ClassEvent<NetRefereeCore> OnGamePlayerLeft;
    // The striker's starting point of each seat, filled by the DiskSpwnPoints markers.
    SiblingOrderedPoints diskSpawnPoints;
};
