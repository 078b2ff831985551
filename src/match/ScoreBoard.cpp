#include "match/ScoreBoard.h"

#include <algorithm>

void ScoreBoard::Update(const MatchState& after, int striker) {
    // A queen still waiting after a turn change stays with the seat that keeps the turn.
    if (after.redInHole) queenSeat_ = after.index;
    else if (after.redaPot && !state_.redaPot) queenSeat_ = striker;
    else if (!after.redaPot) queenSeat_ = -1;
    state_ = after;
}

int ScoreBoard::Pocketed(int seat) const {
    const int count = state_.CountOf(KindOfSide(SideOfSeat(seat)));
    return std::clamp(count, 0, kPiecesPerSide);
}

// Partners share the queen: every box of the side that holds her tells where she stands.
QueenState ScoreBoard::QueenOf(int seat) const {
    const bool held = queenSeat_ >= 0 && seat >= 0 && SideOfSeat(seat) == SideOfSeat(queenSeat_);
    return held ? state_.Queen() : QueenState::OnBoard;
}

std::string ScoreBoard::Line(int seat) const {
    std::string line = std::to_string(Pocketed(seat)) + " of " + std::to_string(kPiecesPerSide);
    switch (QueenOf(seat)) {
        case QueenState::Waiting: return line + ", queen to cover";
        case QueenState::Covered: return line + ", queen covered";
        case QueenState::OnBoard: break;
    }
    // The queen belongs to neither box once a seat holds her.
    if (queenSeat_ < 0) return line + ", queen on board";
    return line;
}
