#pragma once
// What a referee knows about the match between two reports. The single-player and networked
// referees keep the same fields in the same order; the networked ones count the pieces that must
// report by the size of their piece list and leave piecesCount alone.
#include <cstdint>

#include "model/MatchModel.h"

// Where the queen stands between two turns. A queen pocketed and left uncovered is back on the
// board by the next turn, so these three are all a turn change can show. The values travel
// between peers.
enum class QueenState : std::int32_t { OnBoard = 0, Waiting = 1, Covered = 2 };

constexpr bool IsQueenState(std::int32_t value) { return value >= 0 && value <= 2; }

struct MatchState {
    // Reports that end the current strike: the pieces on the board.
    std::int32_t piecesCount = kPiecesAtStart;
    // Seat that strikes now; always connCount modulo the number of seats once a turn has begun.
    std::int32_t index = 0;
    // Turn changes so far.
    std::int32_t connCount = 0;
    // The queen has been pocketed and covered; it stays covered, for both sides, to the end.
    bool redaPot = false;
    // The striking seat pocketed the queen and has not covered it yet.
    bool redInHole = false;
    // The striking seat keeps the turn at the next turn change.
    bool doNotChange = false;
    // The striker fell into a hole in the current strike; only later reports see it.
    bool diskFall = false;
    // Pieces credited to each side; penalties can take them below 0.
    std::int32_t whiteCount = 0;
    std::int32_t blackCount = 0;
    std::int32_t winner = Winner::kNone;
    // Reports received for the current strike.
    std::int32_t piecesReciveCount = 0;
    // The current strike is a foul; shown to the players, cleared when the next turn begins.
    bool foulStrike = false;
    // Networked referees only: the reports have already started the next turn, so the fallback
    // time-out must not start it again.
    bool spawnCalled = false;

    static MatchState SinglePlayer() { return {}; }
    // The first turn change of a networked match keeps seat 0: that change is what brings seat 0's
    // first hand in.
    static MatchState Networked() {
        MatchState s;
        s.doNotChange = true;
        return s;
    }

    // The count of a side's colour; `kind` is White or Black.
    std::int32_t& CountOf(PieceKind kind) { return kind == PieceKind::White ? whiteCount : blackCount; }
    std::int32_t CountOf(PieceKind kind) const { return kind == PieceKind::White ? whiteCount : blackCount; }

    QueenState Queen() const {
        if (redaPot) return QueenState::Covered;
        return redInHole ? QueenState::Waiting : QueenState::OnBoard;
    }
    void SetQueen(QueenState queen) {
        redaPot = queen == QueenState::Covered;
        redInHole = queen == QueenState::Waiting;
    }

    bool operator==(const MatchState&) const = default;
};
