// Report counting over whole matches of random strikes: whatever falls, is knocked off or put
// back, in whatever order the reports arrive, each strike ends exactly at its last report and the
// referee's counts agree with the pieces really on the board (checked by the driver).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "SinMatchDriver.h"

namespace {

// One strike's script: each piece on the board falls, is knocked off or stays, in a random order,
// and the striker sometimes falls among them.
std::string RandomStrike(const SinMatchDriver::Board& board, std::mt19937& rng) {
    std::string script;
    std::uniform_real_distribution<double> roll(0, 1);
    auto pieces = [&](int count, char fall, char knocked) {
        for (int i = 0; i < count; ++i) {
            double r = roll(rng);
            if (r < 0.10)
                script += fall;
            else if (r < 0.13)
                script += knocked;
            else
                script += '.';
        }
    };
    pieces(board.white, 'W', 'w');
    pieces(board.black, 'B', 'b');
    pieces(board.queen, 'Q', 'q');
    std::shuffle(script.begin(), script.end(), rng);
    // The striker comes to rest long before the pieces judge themselves: it falls before some report.
    if (roll(rng) < 0.15) script.insert(script.begin() + (script.empty() ? 0 : rng() % script.size()), 'D');
    // Each '.' stands for one piece here; the driver's single '.' stands for all of them. Keeping
    // the last one keeps the striker's fall ahead of the last report.
    const std::size_t lastStill = script.rfind('.');
    std::string out;
    for (std::size_t i = 0; i < script.size(); ++i)
        if (script[i] != '.' || i == lastStill) out += script[i];
    return out;
}

TEST(SinGameManegerCounting, RandomMatchesKeepTheBoardAndTheCountsInStep) {
    std::mt19937 rng(20240611);
    int whiteWins = 0, blackWins = 0, fouls = 0, penalties = 0;
    for (int matchNo = 0; matchNo < 150; ++matchNo) {
        TestApp t;
        SinMatchDriver match(t);
        for (int strike = 0; strike < 400 && match.State().winner == Winner::kNone; ++strike) {
            bool timeOut = match.State().index == kHumanSeat && rng() % 20 == 0;
            std::string script = timeOut ? "T" : RandomStrike(match.board(), rng);
            const int blackBefore = match.State().blackCount, whiteBefore = match.State().whiteCount;
            match.events.clear();
            match.Play(script);
            match.CheckInvariants("match " + std::to_string(matchNo) + ", strike " + std::to_string(strike) +
                                  " \"" + script + "\"");
            if (HasFailure()) return;
            for (const std::string& e : match.events) fouls += e.ends_with("foul");
            penalties += match.State().whiteCount < whiteBefore || match.State().blackCount < blackBefore;
        }
        whiteWins += match.State().winner == Winner::kWhiteSide;
        blackWins += match.State().winner == Winner::kBlackSide;
    }
    // The random play must actually reach the rules under test.
    EXPECT_GT(whiteWins, 10);
    EXPECT_GT(blackWins, 10);
    EXPECT_GT(fouls, 100);
    EXPECT_GT(penalties, 10);
}

}  // namespace
