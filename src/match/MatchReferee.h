#pragma once
// The carrom rules of this game, written once for every referee: the decision for a pocketed
// piece, the rule steps, the end-of-strike evaluation and the turn change. A referee (single-player
// or networked) derives from this next to its component base and supplies what differs between
// them: how a piece goes back on the board, how many reports end a strike, how the next turn is
// brought in and how the match ends.
//
// The rules hold no engine state and raise no events of their own, so each referee keeps its own
// class-wide events and subscriptions.
#include <optional>

#include "model/MatchModel.h"
#include "model/MatchState.h"

class MatchReferee {
public:
    virtual ~MatchReferee() = default;
    MatchReferee(const MatchReferee&) = delete;
    MatchReferee& operator=(const MatchReferee&) = delete;

    const MatchState& State() const { return state_; }

    // The striker fell into a hole: pieces reporting after this in the same strike see it.
    void OnDiskFall();
    // The turn change: passes the turn unless the striking seat earned another strike, and returns
    // a queen that the passing seat left uncovered.
    void AdjustOption();

    // Rule steps for one pocketed piece; each ends by counting the report through TurnEnds.
    void Red();
    void RedaAndDisk();
    void MyWhite();
    void MyWhiteAndDisk();
    void MyWhiteLast();
    void MyBlack();
    void MyBlackAndDisk();
    void MyBlackLast();
    void White();
    void WhiteLast();
    void Black();
    void BlackLast();

    // A piece report arrived; the last one due ends the strike.
    virtual void TurnEnds() = 0;
    // Begins the next turn, or ends the match.
    virtual void SpawnDisk() = 0;
    virtual void GameEnd(int winner) = 0;

protected:
    explicit MatchReferee(MatchState initial) : state_(initial) {}
    MatchState& MutableState() { return state_; }

    // What a foul step asks to put back on the board.
    struct PutBackRequest {
        // The piece that has just fallen.
        PieceKind fallen;
        // A ninth piece pocketed while the queen was neither covered nor waiting also costs the
        // striking side one of its own pieces: the same colour as `fallen` when the side pocketed
        // its own ninth piece, the other colour when it pocketed the opponent's.
        std::optional<PieceKind> penalty;
    };
    // The referee puts the pieces back (or asks its board set-up to) and counts them as on the
    // board; the rules count them as already reported.
    virtual void PutBack(const PutBackRequest& request) = 0;
    // Puts the queen back on its spot and counts it as on the board.
    virtual void ReturnQueen() = 0;

    // A piece of `kind` is in a hole and its report has been taken off the counts: choose and run
    // the rule step for it.
    void JudgeFall(PieceKind kind);
    // Counts one report; true when no more are due for this strike.
    bool CountReport(int reportsDue);
    // The strike is over: resets the report counter, lets a foul cancel an earned strike and tests
    // for a winner (white first).
    void CloseStrike();
    // The common head of SpawnDisk: the turn change, the per-strike flags cleared, and the match
    // ended when a side has won. False when it has ended.
    bool ChangeTurn();

private:
    void JudgeOwnPiece(PieceKind kind);
    void JudgeOpponentPiece(PieceKind kind);
    void CoverQueen();
    void Foul();
    void FallenWithStriker(PieceKind kind);
    void NinthTooEarly(PieceKind fallen, PieceKind penalty);

    MatchState state_;
};
