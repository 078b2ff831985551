#pragma once
// What the rules tables of both referees share: a row's strikes built from starting positions, and
// the match state a row expects, printed field by field when it differs.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "model/MatchState.h"

namespace RulesTable {

using Strikes = std::vector<std::string>;

inline Strikes Repeat(const std::string& strike, int times) {
    return Strikes(static_cast<std::size_t>(times), strike);
}

inline Strikes Then(Strikes a, const Strikes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The part of the match state a row checks.
struct Outcome {
    int index;
    int connCount;
    int whiteCount;
    int blackCount;
    bool redaPot;
    bool redInHole;
    int winner;

    static Outcome Of(const MatchState& s) {
        return {s.index, s.connCount, s.whiteCount, s.blackCount, s.redaPot, s.redInHole, s.winner};
    }
    bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{index " << o.index << ", connCount " << o.connCount << ", white " << o.whiteCount << ", black "
              << o.blackCount << ", redaPot " << o.redaPot << ", redInHole " << o.redInHole << ", winner "
              << o.winner << "}";
}

// Short names for the rows' outcomes.
constexpr bool T = true;
constexpr bool F = false;
constexpr int None = Winner::kNone;

}  // namespace RulesTable
