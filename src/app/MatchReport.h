#pragma once
// Watches a single-player match through the referee's and the strikers' events and tells what
// happened: one line per turn (seat, pieces pocketed, foul, queen) and a summary at the end.
#include <cstdio>
#include <string>

#include "platform/core/Event.h"

class App;

class MatchReport {
public:
    explicit MatchReport(App& app, std::FILE* out = stdout);

    int strikes() const { return strikes_; }
    int fouls() const { return fouls_; }
    int turns() const { return turns_; }
    int winner() const { return winner_; }
    bool over() const { return winner_ != 2; }
    // Game seconds since the last strike or turn start, for stall detection.
    float SecondsSinceProgress(const App& app) const;

    // What one seat did over the match: its strikes, the pieces of its own side and the queen
    // that went down in them, and the fouls it made.
    struct SeatFigures {
        int strikes = 0;
        int pocketed = 0;
        int fouls = 0;
    };
    const SeatFigures& seat(int s) const { return seats_[s == 0 ? 0 : 1]; }

    // {"winner": 0, "strength": "expert", "strikes": N, "fouls": N, "game_seconds": S, "wall_seconds": W,
    //  "seats": [{"strikes": N, "pocketed": N, "fouls": N}, {...}]} (seat 0 the bot, 1 the computer)
    // `strength` is the computer's (casual, club or expert).
    std::string SummaryJson(float gameSeconds, float wallSeconds, const std::string& strength) const;

private:
    void StrikeMade();
    void TurnBegins(int seat, bool redInHole, bool foul);

    App& app_;
    std::FILE* out_;
    SubscriptionSet subs_;
    int strikes_ = 0;
    int fouls_ = 0;
    int turns_ = 0;
    int winner_ = 2;
    int strikingSeat_ = 0;
    int white_ = 0, black_ = 0, queen_ = 0, returned_ = 0;
    bool diskFell_ = false;
    float lastProgress_ = 0;
    SeatFigures seats_[2];
};
