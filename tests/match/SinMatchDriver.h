#pragma once
// Plays a single-player match against SinGameManeger the way the real pieces and strikers do: by
// raising the pieces' reports and the strikers' events. It keeps its own model of the board (a
// pocketed or displaced piece leaves it, every RespawnPiece puts one back), so the referee's
// counting is checked against pieces that really are on the board, not against itself.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "match/SinGameManeger.h"
#include "support/TestApp.h"

class SinMatchDriver {
public:
    struct Board {
        int queen = 1;
        int white = kPiecesPerSide;
        int black = kPiecesPerSide;
        int& Of(PieceKind kind);
        int Total() const { return queen + white + black; }
    };

    explicit SinMatchDriver(TestApp& t);

    // One strike, as a script of the reports that matter, in the order they arrive:
    //   W B Q  a white, black or queen is pocketed     w b q  one is knocked off the board
    //   D      the striker falls into a hole           .      every other piece reports "in play"
    // Without a '.', the other pieces report after the script. "T" alone is a time-out instead of a
    // strike. Fails the test if the turn changes before the last report or not right after it.
    void Play(std::string_view script);

    // What the board and the counts must agree on between strikes.
    void CheckInvariants(std::string_view context) const;

    const MatchState& State() const { return referee_->State(); }
    SinGameManeger& Referee() { return *referee_; }
    const Board& board() const { return board_; }

    // Raised events, as "Respawn white", "Turn 1 queen foul", "GameEnds black".
    std::vector<std::string> events;

private:
    void Strike(std::string_view script);
    void RaiseFall(PieceKind kind, bool displaced);
    void RaiseStill(PieceKind kind);

    TestApp& t_;
    SinGameManeger* referee_;
    Board board_;
    int turnChanges_ = 0;     // OnDiskSpawnGamePlayer or GameEnds
    int announcedSeat_ = -1;  // seat of an OnDiskSpawnGamePlayer still waiting for its OnNewTurn
    SubscriptionSet subscriptions_;
};
