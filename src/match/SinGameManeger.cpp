#include "match/SinGameManeger.h"

#include <algorithm>

#include "model/SoloChoices.h"
#include "opponent/Opponent.h"
#include "platform/core/Log.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"

void SinGameManeger::Start() {
    MatchState& s = MutableState();
    s.connCount = 0;
    s.winner = Winner::kNone;
    s.piecesCount = kPiecesAtStart;
}

void SinGameManeger::OnEnable() {
    SubscribeTo(SinWhitePiece::S(app()));
    SubscribeTo(SinBlackPiece::S(app()));
    SubscribeTo(SinReda::S(app()));
    subscriptions_ += SinDiskMove::S(app()).OnDiskFall.Subscribe([this] { OnDiskFall(); });
    subscriptions_ += Opponent::S(app()).OnDiskFall.Subscribe([this] { OnDiskFall(); });
    subscriptions_ += SinDiskMove::S(app()).OnTimerEnds.Subscribe([this] { TimeOut(); });
}

void SinGameManeger::OnDisable() { subscriptions_.Clear(); }

void SinGameManeger::SubscribeTo(SinPieceEvents& piece) {
    subscriptions_ += piece.EventFall.Subscribe([this](int pieceNo) { PieceFall(pieceNo); });
    subscriptions_ += piece.FinishTurn.Subscribe([this] { TurnEnds(); });
    subscriptions_ += piece.RespawnDisplacedPieces.Subscribe([this](int pieceNo) { ReplacePiece(pieceNo); });
}

// A report with a code that names no piece still moves the strike towards its end, so that a
// faulty piece cannot hold the match up; it is judged as a piece still in play.
void SinGameManeger::PieceFall(int pieceNo) {
    auto kind = KindOfCode(pieceNo);
    if (!kind) {
        Log::Error("SinGameManeger: pocketed piece with unknown code {}; counted as still in play", pieceNo);
        TurnEnds();
        return;
    }
    MatchState& s = MutableState();
    s.piecesReciveCount -= 1;
    s.piecesCount -= 1;
    S(app()).PiecePocketed.Raise(pieceNo);
    JudgeFall(*kind);
}

void SinGameManeger::TurnEnds() {
    if (!CountReport(State().piecesCount)) return;
    CloseStrike();
    SpawnDisk();
}

// A displaced piece goes back whoever's it is; the strike is judged on the other reports.
void SinGameManeger::ReplacePiece(int pieceNo) {
    auto kind = KindOfCode(pieceNo);
    if (!kind) {
        Log::Error("SinGameManeger: displaced piece with unknown code {}; counted as still in play", pieceNo);
        TurnEnds();
        return;
    }
    MutableState().piecesCount -= 1;
    Respawn(*kind);
    TurnEnds();
}

void SinGameManeger::TimeOut() {
    S(app()).TurnTimedOut.Raise(State().index);
    MatchState& s = MutableState();
    s.piecesReciveCount = 0;
    s.doNotChange = false;
    SpawnDisk();
}

void SinGameManeger::SpawnDisk() {
    if (!ChangeTurn()) return;
    MatchState& s = MutableState();
    // At a practice table every strike is the human's.
    if (SoloChoices::Of(app()).practice) s.connCount = 0;
    s.index = SeatOf(s.connCount, kSinglePlayerSeats);
    S(app()).ScoreChanged.Raise(State());
    S(app()).OnDiskSpawnGamePlayer.Raise(SeatOf(s.connCount, kSinglePlayerSeats), s.redInHole, s.foulStrike);
    S(app()).OnNewTurn.Raise(s.index);
    s.foulStrike = false;
    s.piecesReciveCount = 0;
}

void SinGameManeger::GameEnd(int winner) {
    S(app()).ScoreChanged.Raise(State());
    S(app()).GameEnds.Raise(winner);
    app().time.timeScale = 0;
}

// The board set-up is asked for white before black, whichever of the two fell.
void SinGameManeger::PutBack(const PutBackRequest& request) {
    if (!request.penalty) {
        Respawn(request.fallen);
        return;
    }
    const int fallen = CodeOf(request.fallen);
    const int penalty = CodeOf(*request.penalty);
    Respawn(static_cast<PieceKind>(std::min(fallen, penalty)));
    Respawn(static_cast<PieceKind>(std::max(fallen, penalty)));
}

void SinGameManeger::ReturnQueen() { Respawn(PieceKind::Queen); }

void SinGameManeger::Respawn(PieceKind kind) {
    S(app()).RespawnPiece.Raise(CodeOf(kind));
    MutableState().piecesCount += 1;
}
