// The strike's notice as each seat of a four-seat match reads it: "You" at its own seat, "your
// partner <name>" at the other seat of its side, names elsewhere, and a watcher at no seat reads
// names only. The words about the strike are the same from every seat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/StrikeNews.h"
#include "support/NetworkedCounts.h"

namespace {

const std::vector<std::string> kNames{"Hostess", "Ann", "Bob", "Cid"};


struct Strike {
    const char* what;
    std::vector<PieceKind> pocketed, putBack;
    bool timedOut, foul;
    int striker, next;
    MatchState before, after;
    // As read at seats 0, 1, 2 and at no seat.
    std::vector<std::string> notices;
};

}  // namespace

TEST(StrikeNews, EverySeatReadsTheSameStrikeFromItsOwnPlace) {
    using K = PieceKind;
    const MatchState none = NetworkedCounts(0, 0, QueenState::OnBoard);
    const Strike strikes[] = {
        {"own pieces", {K::White, K::White, K::Black}, {}, false, false, 2, 2, none, NetworkedCounts(2, 1, QueenState::OnBoard),
         {"Your partner Bob pocketed 2 white and 1 black\nYour partner Bob's turn again",
          "Bob pocketed 2 white and 1 black\nBob's turn again", "You pocketed 2 white and 1 black\nYour turn again",
          "Bob pocketed 2 white and 1 black\nBob's turn again"}},
        {"queen waiting", {K::Queen}, {}, false, false, 1, 1, none, NetworkedCounts(0, 0, QueenState::Waiting),
         {"Ann pocketed the queen\nAnn's turn again", "You pocketed the queen: cover her now!\nYour turn again",
          "Ann pocketed the queen\nAnn's turn again", "Ann pocketed the queen\nAnn's turn again"}},
        {"queen covered", {K::White}, {}, false, false, 0, 0, NetworkedCounts(0, 0, QueenState::Waiting),
         NetworkedCounts(1, 0, QueenState::Covered),
         {"You covered the queen!\nYour turn again", "Hostess covered the queen!\nHostess's turn again",
          "Your partner Hostess covered the queen!\nYour partner Hostess's turn again",
          "Hostess covered the queen!\nHostess's turn again"}},
        {"queen back uncovered", {}, {K::Queen}, false, false, 3, 0, NetworkedCounts(0, 0, QueenState::Waiting), none,
         {"The queen goes back to the centre\nYour turn",
          "The queen goes back to the centre\nHostess's turn",
          "The queen goes back to the centre\nYour partner Hostess's turn",
          "The queen goes back to the centre\nHostess's turn"}},
        {"foul with a penalty", {K::Black}, {K::Black, K::White}, false, true, 0, 1, none, none,
         {"Your foul! 1 white and 1 black back on the board\nAnn's turn",
          "Foul by Hostess! 1 white and 1 black back on the board\nYour turn",
          "Foul by your partner Hostess! 1 white and 1 black back on the board\nAnn's turn",
          "Foul by Hostess! 1 white and 1 black back on the board\nAnn's turn"}},
        {"time up", {}, {}, true, false, 1, 2, none, none,
         {"Time up for Ann!\nYour partner Bob's turn", "Your time is up!\nBob's turn", "Time up for Ann!\nYour turn",
          "Time up for Ann!\nBob's turn"}},
    };
    const int viewpoints[] = {0, 1, 2, -1};
    for (const Strike& strike : strikes) {
        SCOPED_TRACE(strike.what);
        for (std::size_t v = 0; v < std::size(viewpoints); ++v) {
            StrikeNews news(viewpoints[v], kNames);
            for (PieceKind k : strike.pocketed) news.Pocketed(k);
            for (PieceKind k : strike.putBack) news.PutBack(k);
            if (strike.timedOut) news.TimedOut();
            EXPECT_EQ(news.Close(strike.striker, strike.next, strike.foul, strike.before, strike.after),
                      strike.notices[v])
                << "read at seat " << viewpoints[v];
            // Told once: the next notice starts from nothing.
            EXPECT_EQ(news.Close(strike.next, strike.next, false, strike.after, strike.after),
                      news.TurnLine(strike.next, true));
        }
    }
}

TEST(StrikeNews, ASeatWithoutANameStillReadsAsSomeone) {
    StrikeNews news(0, std::vector<std::string>{"Hostess", ""});
    EXPECT_EQ(news.TurnLine(1, false), "Player 2's turn");
    EXPECT_EQ(news.TurnLine(5, false), "Player 6's turn");
}
