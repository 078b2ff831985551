#pragma once
// The three outcome events of a networked piece: EventFall (pocketed) or RespawnDisplacedPieces
// (off the board or knocked over), both with the piece object, whose name carries its piece
// number, or FinishTurn (still in play). Pieces and Reda each derive their own Statics from this,
// so the two kinds keep separate events; only the networked piece base raises them.
#include "platform/core/ClassEvent.h"

class GameObject;
class NetworkPiece;

struct NetworkPieceEvents {
    ClassEvent<NetworkPiece, GameObject*> EventFall;
    ClassEvent<NetworkPiece> FinishTurn;
    ClassEvent<NetworkPiece, GameObject*> RespawnDisplacedPieces;
};
