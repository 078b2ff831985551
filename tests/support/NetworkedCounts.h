#pragma once
// A networked match's state with only the counts and the queen set, for the rows of tests that
// read what a strike did.
#include "model/MatchState.h"

inline MatchState NetworkedCounts(int white, int black, QueenState queen) {
    MatchState s = MatchState::Networked();
    s.whiteCount = white;
    s.blackCount = black;
    s.SetQueen(queen);
    return s;
}
