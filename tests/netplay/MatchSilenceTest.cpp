// A four-seat match over loopback whose peers fall silent or never finish their turn: a silent
// client is reported as one that left (every other peer freezes behind the player-left news)
// whether it was striking or watching, and a turn nobody ends is passed by the host's own deadline
// once, never twice. Each row is one fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "netplay/SeatedMatchRig.h"
#include "shot/PlayerSetup.h"

namespace {

using seated::Peer;

class MatchSilence : public ::testing::Test, protected seated::SeatedMatchRig {
protected:
    void TearDown() override { Close(); }
    // Seat 0 strikes and the turn reaches seat 1 on every peer.
    bool ToSeatOnesTurn() {
        StrikeFrom(0, 0.1f);
        return Until([&] { return TurnReadyAt(1); }, 1500);
    }
    double HostSecondsUntil(const std::function<bool()>& done, double limit) {
        return SecondsUntil(static_cast<seated::SeatedMatchRig&>(*this), Host(), done, limit);
    }
    // A new match of four, at seat 1's turn. The first departure ends a match, so each row opens
    // its own.
    void OpenAtSeatOnesTurn() {
        Close();
        const Status opened = Open(4);
        ASSERT_TRUE(opened) << opened.Error();
        ASSERT_TRUE(Until([&] { return TurnReadyAt(0); })) << "the first turn never came";
        ASSERT_TRUE(ToSeatOnesTurn());
    }
    // Every peer but `gone` has frozen behind the player-left news.
    bool OthersToldOfADeparture(int gone) {
        for (int k = 0; k < Seats(); ++k)
            if (k != gone && Seat(k).app().time.timeScale != 0) return false;
        return true;
    }
};

TEST_F(MatchSilence, ASilentClientIsReportedAsAPlayerWhoLeftWhetherStrikingOrWatching) {
    struct Row {
        const char* name;
        int silent;  // the seat whose phone stops, in seat 1's turn
    };
    const std::vector<Row> rows = {
        {"the striking client, silent in its own turn", 1},
        {"a watching client, silent in someone else's turn", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(OpenAtSeatOnesTurn());
        Seat(row.silent).frozen = true;
        const double waited = HostSecondsUntil([&] { return OthersToldOfADeparture(row.silent); }, 15);
        std::printf("[ figures  ] %s: the others were told after %.2f s\n", row.name, waited);
        // Ten seconds after it was last heard, at most a keepalive period before it stopped.
        EXPECT_GT(waited, 7.9);
        EXPECT_LT(waited, 10.5);
    }
}

TEST_F(MatchSilence, ATurnNobodyEndsIsPassedOnceByTheHost) {
    struct Row {
        const char* name;
        // What seat 1's phone does with its turn.
        std::function<void(Peer&)> act;
        const char* logged;  // on the host when the turn passes (empty: nothing)
        float lo, hi;        // host game seconds from the turn to the next one
    };
    const std::vector<Row> rows = {
        {"its countdown runs out and it says so", [](Peer&) {}, "", PlayerSetup::kTurnSeconds - 0.5f,
         PlayerSetup::kTurnSeconds + 1.0f},
        {"its game clock stands still (alive, never striking, never out of time)",
         [](Peer& p) { p.app().time.timeScale = 0; }, "neither struck nor ran out its time",
         PlayerSetup::kTurnSeconds + NetRefereeCore::kTurnMarginSeconds - 0.5f,
         PlayerSetup::kTurnSeconds + NetRefereeCore::kTurnMarginSeconds + 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(OpenAtSeatOnesTurn());
        Host().app().LogSink().Clear();
        row.act(Seat(1));
        const float start = Host().app().time.time;
        ASSERT_TRUE(Until([&] { return Referee()->State().index != 1; }, 3000)) << "the turn never passed";
        const float took = Host().app().time.time - start;
        std::printf("[ figures  ] seat 1's turn when %s: passed after %.2f s\n", row.name, took);
        EXPECT_GT(took, row.lo);
        EXPECT_LT(took, row.hi);
        EXPECT_EQ(Referee()->State().index, 2) << "passed to the next seat, once";
        Until([] { return false; }, 200);
        EXPECT_EQ(Referee()->State().index, 2) << "and not passed again";
        if (*row.logged)
            EXPECT_TRUE(Host().app().LogSink().Contains(row.logged));
        else
            EXPECT_FALSE(Host().app().LogSink().Contains("neither struck"));
    }
}

}  // namespace
