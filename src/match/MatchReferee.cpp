#include "match/MatchReferee.h"

namespace {
// A side's ninth piece: the one that may only go down once the queen is settled.
constexpr int kNinthPieceBefore = kPiecesPerSide - 1;
}  // namespace

void MatchReferee::OnDiskFall() { state_.diskFall = true; }

void MatchReferee::AdjustOption() {
    if (state_.doNotChange) return;  // a queen waiting for cover stays in its hole
    ++state_.connCount;
    if (!state_.redInHole) return;
    state_.redInHole = false;
    ReturnQueen();
}

// --- the decision for a pocketed piece -------------------------------------------------------

void MatchReferee::JudgeFall(PieceKind kind) {
    if (kind == PieceKind::Queen) {
        if (state_.diskFall)
            RedaAndDisk();
        else
            Red();
        return;
    }
    if (IsOwnPiece(kind, state_.index))
        JudgeOwnPiece(kind);
    else
        JudgeOpponentPiece(kind);
}

void MatchReferee::JudgeOwnPiece(PieceKind kind) {
    const bool white = kind == PieceKind::White;
    if (state_.diskFall) {
        if (white)
            MyWhiteAndDisk();
        else
            MyBlackAndDisk();
        return;
    }
    if (state_.redInHole) {
        CoverQueen();
    } else if (state_.CountOf(kind) == kNinthPieceBefore && !state_.redaPot) {
        if (white)
            MyWhiteLast();
        else
            MyBlackLast();
        return;
    }
    if (white)
        MyWhite();
    else
        MyBlack();
}

// The striker's fall does not matter here: an opponent's piece counts for the opponent whatever
// went down with it.
void MatchReferee::JudgeOpponentPiece(PieceKind kind) {
    const bool white = kind == PieceKind::White;
    if (state_.CountOf(kind) != kNinthPieceBefore) {
        if (state_.redInHole) state_.foulStrike = true;
    } else if (state_.redInHole) {
        // The opponent's ninth piece settles the queen: the opponent has won.
        CoverQueen();
    } else if (!state_.redaPot) {
        if (white)
            WhiteLast();
        else
            BlackLast();
        return;
    }
    if (white)
        White();
    else
        Black();
}

void MatchReferee::CoverQueen() {
    state_.redaPot = true;
    state_.redInHole = false;
}

// --- rule steps ------------------------------------------------------------------------------

void MatchReferee::Red() {
    state_.doNotChange = true;
    state_.redInHole = true;
    TurnEnds();
}

void MatchReferee::RedaAndDisk() { FallenWithStriker(PieceKind::Queen); }

void MatchReferee::MyWhite() {
    state_.doNotChange = true;
    ++state_.whiteCount;
    TurnEnds();
}

void MatchReferee::MyWhiteAndDisk() { FallenWithStriker(PieceKind::White); }
void MatchReferee::MyWhiteLast() { NinthTooEarly(PieceKind::White, PieceKind::White); }

void MatchReferee::MyBlack() {
    state_.doNotChange = true;
    ++state_.blackCount;
    TurnEnds();
}

void MatchReferee::MyBlackAndDisk() { FallenWithStriker(PieceKind::Black); }
void MatchReferee::MyBlackLast() { NinthTooEarly(PieceKind::Black, PieceKind::Black); }

void MatchReferee::White() {
    ++state_.whiteCount;
    TurnEnds();
}

void MatchReferee::WhiteLast() { NinthTooEarly(PieceKind::White, PieceKind::Black); }

void MatchReferee::Black() {
    ++state_.blackCount;
    TurnEnds();
}

void MatchReferee::BlackLast() { NinthTooEarly(PieceKind::Black, PieceKind::White); }

void MatchReferee::Foul() {
    state_.doNotChange = false;
    state_.foulStrike = true;
}

// The piece goes back uncounted; being on the board again, it has reported for this strike.
void MatchReferee::FallenWithStriker(PieceKind kind) {
    Foul();
    PutBack({kind, std::nullopt});
    state_.piecesReciveCount += 1;
    TurnEnds();
}

// Both the fallen piece and the penalty piece come back as already reported. The penalty is paid
// even from a count of 0, which then goes below 0.
void MatchReferee::NinthTooEarly(PieceKind fallen, PieceKind penalty) {
    Foul();
    PutBack({fallen, penalty});
    state_.piecesReciveCount += 2;
    --state_.CountOf(penalty);
    TurnEnds();
}

// --- strike end and turn change --------------------------------------------------------------

bool MatchReferee::CountReport(int reportsDue) {
    ++state_.piecesReciveCount;
    return state_.piecesReciveCount >= reportsDue;
}

void MatchReferee::CloseStrike() {
    state_.piecesReciveCount = 0;
    if (state_.foulStrike) state_.doNotChange = false;
    if (!state_.redaPot) return;
    if (state_.whiteCount == kPiecesPerSide)
        state_.winner = Winner::kWhiteSide;
    else if (state_.blackCount == kPiecesPerSide)
        state_.winner = Winner::kBlackSide;
}

bool MatchReferee::ChangeTurn() {
    AdjustOption();
    state_.doNotChange = false;
    state_.diskFall = false;
    if (state_.winner == Winner::kNone) return true;
    GameEnd(state_.winner);
    return false;
}
