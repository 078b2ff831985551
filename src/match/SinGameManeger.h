#pragma once
// Referees a single-player match: the human (seat 0, white) against the computer (seat 1, black).
// It moves nothing. After each strike it takes one report from every piece on the board and the
// striker's fall, applies the rules report by report, and at the last report starts the next turn
// or ends the match. The board set-up puts pieces back and brings in each turn's striker on its
// events; the game screen shows whose turn it is, a waiting queen, a foul and the winner.
//
// The first turn is not started here: the board set-up brings in the human's striker once the
// camera has the board in view. Every later turn is started by SpawnDisk.
#include "match/MatchReferee.h"
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"

struct SinPieceEvents;

class SinGameManeger : public Component, public MatchReferee {
public:
    struct Statics {
        // seat, redInHole, foulStrike: at each new turn, before OnNewTurn.
        ClassEvent<SinGameManeger, int, bool, bool> OnDiskSpawnGamePlayer;
        // seat: the board set-up brings in the human's hand (0) or the computer (1).
        ClassEvent<SinGameManeger, int> OnNewTurn;
        // winner: once, when a side has won.
        ClassEvent<SinGameManeger, int> GameEnds;
        // piece code: each time a piece must be put back on the board.
        ClassEvent<SinGameManeger, int> RespawnPiece;
        // What the screens need to tell the player what happened; the rules never listen to them.
        // piece code: a piece went into a hole, before the rules judge it.
        ClassEvent<SinGameManeger, int> PiecePocketed;
        // seat: its countdown ran out before a strike; the turn passes next.
        ClassEvent<SinGameManeger, int> TurnTimedOut;
        // the counts after a turn change, before OnDiskSpawnGamePlayer or GameEnds.
        ClassEvent<SinGameManeger, const MatchState&> ScoreChanged;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    SinGameManeger() : MatchReferee(MatchState::SinglePlayer()) {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void PieceFall(int pieceNo);
    void TurnEnds() override;
    void ReplacePiece(int pieceNo);
    // The human's turn timer ran out before a strike: the turn passes.
    void TimeOut();
    void SpawnDisk() override;
    // Raises GameEnds and stops game time; the game screen restores it when the player leaves.
    void GameEnd(int winner) override;

protected:
    void PutBack(const PutBackRequest& request) override;
    void ReturnQueen() override;

private:
    void SubscribeTo(SinPieceEvents& piece);
    // Asks the board set-up for a piece and counts it as on the board, whether or not it appears.
    void Respawn(PieceKind kind);

    SubscriptionSet subscriptions_;
};
