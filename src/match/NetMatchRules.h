#pragma once
// The networked referees' rules, one core for the two- and four-seat matches: the seat count is
// data, the turn passes over the seats in order and the sides follow the seat's parity (even seats
// white, odd black). It holds no engine state; the networked component above it keeps the piece
// objects, puts pieces back on the board and brings in each turn.
//
// Unlike the single-player referee, the strike is over when as many reports have arrived as there
// are pieces on the board, so a piece put back counts itself; and a strike whose reports all
// arrived marks spawnCalled, so that the fallback time-out after it does not start a second turn.
#include "match/MatchReferee.h"

class NetMatchRules : public MatchReferee {
public:
    explicit NetMatchRules(int seats);

    int Seats() const { return seats_; }

    // The reports. The caller has taken a pocketed or displaced piece off its board before it
    // reports it; `number` is the piece's number. A number that names no piece is logged and
    // counted as a piece still in play, so that a faulty piece cannot hold the match up.
    void PieceFall(int number);
    void TurnEnds() override;
    void ReplacePiece(int number);
    // Both the fallback after a strike's end and a striker's countdown running out.
    void TimeOut();
    void SpawnDisk() override;

    // The template put back for a ninth piece pocketed too early, as the penalty of its striker.
    static int PenaltyNumber(PieceKind fallen, PieceKind penalty);

protected:
    // Pieces on the board that must report for the current strike.
    virtual int PiecesOnBoard() const = 0;
    // Puts the piece of `number` back at its opening place, on the board and owned by the seat
    // that strikes at connCount.
    virtual void PutBackPiece(int number) = 0;
    // The next turn belongs to `seat`; State() carries the queen and foul flags to announce.
    virtual void BeginTurn(int seat) = 0;

private:
    void PutBack(const PutBackRequest& request) override;
    void ReturnQueen() override;
    static bool IsPieceNumber(int number);

    int seats_;
    int fallen_ = kQueenNumber;
};
