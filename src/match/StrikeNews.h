#pragma once
// The short notice of what one strike (or one timed-out turn) did, told from the referee's
// announcements: the pieces pocketed, the queen pocketed, covered or sent back, a foul and what it
// put back on the board, a countdown that ran out, and whose turn comes next.
//
// Every screen tells the same strike in the same words, each from its own seat: the player at
// `yourSeat` reads "You", the other seats read their names, and in a four-seat match the seat of
// the same side reads "your partner <name>". A screen that sits at no seat (-1) reads only names.
#include <string>
#include <vector>

#include "model/MatchModel.h"
#include "model/MatchState.h"

class StrikeNews {
public:
    // Two seats: the notice speaks to the player at `yourSeat` and names the other seat `other`.
    StrikeNews(int yourSeat, std::string other);
    // Any number of seats, named in seat order; with four, partners are told as such.
    StrikeNews(int yourSeat, std::vector<std::string> names);

    // The seat and the names can come after the news has begun (a networked screen learns them
    // from the host); the next notice reads them.
    void SetViewpoint(int yourSeat, std::vector<std::string> names);

    void Pocketed(PieceKind kind) { pocketed_.push_back(kind); }
    void PutBack(PieceKind kind) { putBack_.push_back(kind); }
    void TimedOut() { timedOut_ = true; }

    // The notice for the strike of `striker` that ended with `after` (the counts were `before`
    // when it began), then forgets the strike. `next` strikes now; `foul` is the referee's verdict.
    std::string Close(int striker, int next, bool foul, const MatchState& before, const MatchState& after);
    // Drops the strike told so far, as when a notice has nothing left to say.
    void Forget();
    // "Your turn" / "AI's turn" / "Your partner Ann's turn".
    std::string TurnLine(int seat, bool again) const;

private:
    // How the seat is named inside a sentence: "You", "your partner Ann", "Ann".
    std::string Name(int seat) const;
    std::string Pieces(const std::vector<PieceKind>& kinds, bool withQueen) const;

    bool IsYou(int seat) const { return yourSeat_ >= 0 && seat == yourSeat_; }
    bool IsPartner(int seat) const;

    int yourSeat_;
    std::vector<std::string> names_;
    std::vector<PieceKind> pocketed_;
    std::vector<PieceKind> putBack_;
    bool timedOut_ = false;
};
