#pragma once
// What one networked referee class announces, and its striker points. Game2PManeger and
// Game4Maneger each keep their own copy (their own Statics), so the two never hear each other;
// only the referee core raises them, and only on the host.
#include <string>

#include "model/MatchState.h"
#include "netplay/SiblingOrderedPoints.h"
#include "platform/core/ClassEvent.h"

class GameObject;
class NetRefereeCore;
class NetworkIdentity;

struct NetRefereeEvents {
    // the turn's number (from 1; at the end, the last turn's) and the counts: at each new turn
    // before OnDiskSpawnGamePlayer, and at the end before GameEnds.
    ClassEvent<NetRefereeCore, int, const MatchState&> ScoreChanged;
    // connection number of the striking player, redInHole, foulStrike: at each new turn.
    ClassEvent<NetRefereeCore, int, bool, bool> OnDiskSpawnGamePlayer;
    // the striking player's object (null when its connection has gone), seat: at each new turn.
    ClassEvent<NetRefereeCore, NetworkIdentity*, int> OnDiskSpawn;
    // at each new turn, before the pieces change owner.
    ClassEvent<NetRefereeCore> EventAuthorityChange;
    // What the strike did, as it happens, for the screens' news: the number of a piece pocketed,
    // the number of a piece put back on the board, the seat whose countdown ran out unstruck.
    ClassEvent<NetRefereeCore, int> PiecePocketed;
    ClassEvent<NetRefereeCore, int> PiecePutBack;
    ClassEvent<NetRefereeCore, int> TurnTimedOut;
    // winner: once, when a side has won.
    ClassEvent<NetRefereeCore, int> GameEnds;
    // on every peer, when a player has left.
    ClassEvent<NetRefereeCore> OnGamePlayerLeft;
    // on every peer: the named player's seat waits for it (real seconds); the named player is back.
    ClassEvent<NetRefereeCore, const std::string&, int> OnWaiting;
    ClassEvent<NetRefereeCore, const std::string&> OnBack;
    // seat: on every peer, when the computer takes over the seat of a player who left.
    ClassEvent<NetRefereeCore, int> OnComputerSeat;
    // The striker's starting point of each seat, filled by the DiskSpwnPoints markers.
    SiblingOrderedPoints diskSpawnPoints;
};
