#pragma once
// The short notice of what one strike (or one timed-out turn) did, told from the referee's
// announcements: the pieces pocketed, the queen pocketed, covered or sent back, a foul and what it
// put back on the board, a countdown that ran out, and whose turn comes next.
#include <string>
#include <vector>

#include "model/MatchModel.h"
#include "model/MatchState.h"

class StrikeNews {
public:
    // The notice speaks to the player at `yourSeat` ("You") and names the other seat `other`.
    StrikeNews(int yourSeat, std::string other) : yourSeat_(yourSeat), other_(std::move(other)) {}

    void Pocketed(PieceKind kind) { pocketed_.push_back(kind); }
    void PutBack(PieceKind kind) { putBack_.push_back(kind); }
    void TimedOut() { timedOut_ = true; }

    // The notice for the strike of `striker` that ended with `after` (the counts were `before`
    // when it began), then forgets the strike. `next` strikes now; `foul` is the referee's verdict.
    std::string Close(int striker, int next, bool foul, const MatchState& before, const MatchState& after);
    // "Your turn" / "AI's turn".
    std::string TurnLine(int seat, bool again) const;

private:
    std::string Name(int seat) const;
    std::string Pieces(const std::vector<PieceKind>& kinds, bool withQueen) const;

    bool IsYou(int seat) const { return seat == yourSeat_; }

    int yourSeat_;
    std::string other_;
    std::vector<PieceKind> pocketed_;
    std::vector<PieceKind> putBack_;
    bool timedOut_ = false;
};
