#include "match/NetMatchRules.h"

#include "platform/core/Log.h"

NetMatchRules::NetMatchRules(int seats) : MatchReferee(MatchState::Networked()), seats_(seats) {}

bool NetMatchRules::IsPieceNumber(int number) { return number >= 0 && number < kPieceNumberCount; }

void NetMatchRules::PieceFall(int number) {
    if (!IsPieceNumber(number)) {
        Log::Error("Pocketed piece with unknown number {}; counted as still in play", number);
        TurnEnds();
        return;
    }
    MutableState().piecesReciveCount -= 1;
    fallen_ = number;
    JudgeFall(KindOfNumber(number));
}

void NetMatchRules::TurnEnds() {
    if (!CountReport(PiecesOnBoard())) return;
    CloseStrike();
    SpawnDisk();
    MutableState().spawnCalled = true;
}

// A displaced piece goes back whoever's it is; the strike is judged on the other reports.
void NetMatchRules::ReplacePiece(int number) {
    if (IsPieceNumber(number))
        PutBackPiece(number);
    else
        Log::Error("Displaced piece with unknown number {}; not put back", number);
    TurnEnds();
}

void NetMatchRules::TimeOut() {
    MatchState& s = MutableState();
    if (s.spawnCalled) {
        s.spawnCalled = false;
        return;
    }
    // The strike ends with the reports received so far (or the turn passes unstruck).
    CloseStrike();
    SpawnDisk();
}

void NetMatchRules::SpawnDisk() {
    if (!ChangeTurn()) return;
    MatchState& s = MutableState();
    s.index = SeatOf(s.connCount, seats_);
    BeginTurn(s.index);
    s.foulStrike = false;
}

int NetMatchRules::PenaltyNumber(PieceKind fallen, PieceKind penalty) {
    const bool own = fallen == penalty;
    if (penalty == PieceKind::White) return own ? 11 : 10;
    return own ? 2 : 1;
}

void NetMatchRules::PutBack(const PutBackRequest& request) {
    PutBackPiece(fallen_);
    if (request.penalty) PutBackPiece(PenaltyNumber(request.fallen, *request.penalty));
}

void NetMatchRules::ReturnQueen() { PutBackPiece(kQueenNumber); }
