#pragma once
// What stands in a single-player match, as the screen's name boxes show it: each side's pieces
// pocketed (of nine) and where the queen is. It only reads the referee's counts at each turn
// change; which seat covered the queen it remembers itself, since the counts say only that it is.
#include <string>

#include "model/MatchModel.h"
#include "model/MatchState.h"

class ScoreBoard {
public:
    // The counts after a turn change; `striker` is the seat whose strike has just ended.
    void Update(const MatchState& after, int striker);

    // Pieces of the seat's side pocketed: penalties can take the referee's count below 0, but a
    // player can only see pieces that are off the board.
    int Pocketed(int seat) const;
    // Where the queen stands for that seat: waiting or covered only in the boxes of the side
    // holding her.
    QueenState QueenOf(int seat) const;
    // "3 of 9" and the queen's word for that seat's box.
    std::string Line(int seat) const;

private:
    MatchState state_ = MatchState::SinglePlayer();
    int queenSeat_ = -1;  // the seat waiting to cover it, or that covered it
};
