#pragma once
// The three outcome events of a single-player piece. Every piece judges itself once after a strike
// and raises exactly one of them: EventFall (pocketed) or RespawnDisplacedPieces (off the board or
// knocked over), both with its piece code, or FinishTurn (still in play).
//
// Each piece class derives its own Statics from this, so the white pieces, the black pieces and
// the queen keep separate events while subscribers treat the three alike. Only the piece base
// class raises them, whichever of the three it is judging.
#include "platform/core/ClassEvent.h"

class SinPiece;

struct SinPieceEvents {
    ClassEvent<SinPiece, int> EventFall;
    ClassEvent<SinPiece> FinishTurn;
    ClassEvent<SinPiece, int> RespawnDisplacedPieces;
};
