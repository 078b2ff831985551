// Whole networked matches in one process (see BotRoom.h), checked on every peer: the board after
// each turn change, what the match screen showed turn by turn, and the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "BotRoom.h"
#include "match/GameScreenCore.h"
#include "model/MatchModel.h"

namespace {

using namespace botroom;

class NetMatchBots : public BotRoom<::testing::TestWithParam<int>> {};

TEST_P(NetMatchBots, BotsAtEverySeatPlayAWholeMatchThatEveryPeerSeesAlike) {
    const int seats = GetParam();
    const auto start = std::chrono::steady_clock::now();
    Open(seats);
    if (HasFatalFailure()) return;
    const int turns = PlayToTheEnd();
    if (HasFailure()) return;
    const int winner = Host().Referee()->State().winner;
    ASSERT_NE(winner, Winner::kNone) << "no winner after " << turns << " turns";
    // The end reaches every screen; the winning side's peers read that they won.
    ASSERT_TRUE(Until([&] {
        for (auto& p : peers)
            if (p->EndText().empty()) return false;
        return true;
    }, 10)) << "the end never reached every screen";
    // The last strike's board too.
    ExpectSameBoard(turns + 1);
    int strikes = 0;
    for (std::size_t k = 0; k < peers.size(); ++k) {
        BotPeer& p = *peers[k];
        strikes += p.Strikes();
        EXPECT_EQ(p.EndText(), p.Seat() % 2 == winner ? GameScreenCore::kWon : GameScreenCore::kLost)
            << "peer " << k << " at seat " << p.Seat();
    }
    // Every strike ended with the board at rest, and every turn was played with a strike.
    EXPECT_FALSE(Host().app().LogSink().Contains("never came to rest"));
    EXPECT_EQ(strikes, turns);
    // Every screen showed the same turns, queen marks and fouls, in the same order, from seat 0's.
    ASSERT_FALSE(Host().shown.empty());
    EXPECT_EQ(Host().shown.front().red, 0);
    for (std::size_t k = 1; k < peers.size(); ++k) {
        std::string mine, host;
        for (const Shown& s : peers[k]->shown) mine += s.Text() + "\n";
        for (const Shown& s : Host().shown) host += s.Text() + "\n";
        EXPECT_EQ(mine, host) << "peer " << k;
    }
    const float wall = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ figures  ] %d seats: winner %d after %d turns, %d strikes, %.1f game s, %.1f wall s\n", seats,
                winner, turns, strikes, Host().app().time.time, wall);
}

INSTANTIATE_TEST_SUITE_P(Seats, NetMatchBots, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Seats"; });

}  // namespace
