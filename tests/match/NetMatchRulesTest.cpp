// The networked rules, one row per situation, for two and four seats: strikes played to reach a
// starting position, the strikes under test, what the referee put back and announced in order,
// and the match state it leaves. The board is the test's own list of piece numbers, so the
// report counting is checked against pieces that really are on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "RulesTable.h"
#include "match/NetMatchRules.h"

namespace {

class BoardRules final : public NetMatchRules {
public:
    explicit BoardRules(int seats) : NetMatchRules(seats) {
        for (int k = 0; k < kPieceNumberCount; ++k) board.push_back(k);
    }
    std::vector<int> board;
    std::vector<std::string> events;
    int turns = 0;

protected:
    int PiecesOnBoard() const override { return static_cast<int>(board.size()); }
    void PutBackPiece(int number) override {
        board.push_back(number);
        events.push_back("Back " + std::to_string(number));
    }
    void BeginTurn(int seat) override {
        ++turns;
        std::string e = "Turn " + std::to_string(seat);
        if (State().redInHole) e += " queen";
        if (State().foulStrike) e += " foul";
        events.push_back(e);
    }
    void GameEnd(int winner) override {
        ++turns;
        events.push_back("Win " + std::to_string(winner));
    }
};

// One strike as a script of the reports that matter, in the order they arrive:
//   Q W B  the queen, the lowest-numbered white or black on the board is pocketed
//   D      the striker falls into a hole      -  one piece never reports
// The other pieces report "in play" after the script; then the fallback time-out runs, as it does
// five seconds after every strike's end. "T" alone is a countdown that ran out before a strike.
void Strike(BoardRules& r, const std::string& script) {
    const int turnsBefore = r.turns;
    if (script == "T") {
        r.TimeOut();
        EXPECT_EQ(r.turns, turnsBefore + 1) << "a time-out passes the turn";
        return;
    }
    int due = static_cast<int>(r.board.size());
    bool lost = false;
    for (char c : script) {
        if (c == 'D') {
            r.OnDiskFall();
            continue;
        }
        if (c == '-') {
            lost = true;
            --due;
            continue;
        }
        const PieceKind kind = c == 'Q' ? PieceKind::Queen : c == 'W' ? PieceKind::White : PieceKind::Black;
        auto it = std::min_element(r.board.begin(), r.board.end(), [&](int a, int b) {
            return (KindOfNumber(a) != kind) < (KindOfNumber(b) != kind) ||
                   ((KindOfNumber(a) != kind) == (KindOfNumber(b) != kind) && a < b);
        });
        ASSERT_TRUE(it != r.board.end() && KindOfNumber(*it) == kind) << "no such piece left: " << c;
        const int number = *it;
        r.board.erase(it);
        --due;
        r.PieceFall(number);
        ASSERT_EQ(r.turns, turnsBefore) << "the turn changed before the last report";
    }
    for (int i = 0; i < due; ++i) {
        ASSERT_EQ(r.turns, turnsBefore) << "the turn changed before the last report";
        r.TurnEnds();
    }
    EXPECT_EQ(r.turns, lost ? turnsBefore : turnsBefore + 1) << "after the last report of '" << script << "'";
    r.TimeOut();
    EXPECT_EQ(r.turns, turnsBefore + 1) << "the fallback starts a turn only when the reports did not";
}

using namespace RulesTable;

struct Row {
    const char* name;
    int seats;
    Strikes prelude;
    Strikes strikes;
    std::vector<std::string> events;
    Outcome outcome;
};

std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.name; }

const Row kRows[] = {
    // Turn rotation over the seats.
    {"two_seats_alternate", 2, {}, {"", ""}, {"Turn 1", "Turn 0"}, {0, 2, 0, 0, F, F, None}},
    {"four_seats_go_round_the_table", 4, {}, {"", "", "", ""}, {"Turn 1", "Turn 2", "Turn 3", "Turn 0"},
     {0, 4, 0, 0, F, F, None}},
    {"a_countdown_that_runs_out_passes_the_turn", 4, {}, {"T", "T"}, {"Turn 1", "Turn 2"}, {2, 2, 0, 0, F, F, None}},

    // Sides by seat parity.
    {"seat_two_pockets_its_teams_white_and_strikes_again", 4, {"", ""}, {"W"}, {"Turn 2"}, {2, 2, 1, 0, F, F, None}},
    {"seat_three_pockets_a_white_for_the_other_team", 4, {"", "", ""}, {"W"}, {"Turn 0"}, {0, 4, 1, 0, F, F, None}},
    {"seat_one_keeps_the_turn_with_a_black", 2, {""}, {"B"}, {"Turn 1"}, {1, 1, 0, 1, F, F, None}},

    // Fouls.
    {"own_piece_with_the_striker_goes_back_and_passes", 2, {}, {"DW"}, {"Back 10", "Turn 1 foul"},
     {1, 1, 0, 0, F, F, None}},
    {"queen_with_the_striker_goes_back_at_once", 4, {}, {"DQ"}, {"Back 0", "Turn 1 foul"}, {1, 1, 0, 0, F, F, None}},
    {"ninth_own_white_before_the_queen_costs_two_pieces", 2, Repeat("W", 8), {"W"}, {"Back 18", "Back 11", "Turn 1 foul"},
     {1, 1, 7, 0, F, F, None}},
    {"ninth_black_by_a_white_seat_before_the_queen", 4, Then({""}, Repeat("B", 8)), {"", "B"},
     {"Turn 2", "Back 9", "Back 10", "Turn 3 foul"}, {3, 3, -1, 8, F, F, None}},

    // The queen.
    {"queen_and_own_piece_in_one_strike_covers_it_at_once", 4, {}, {"QW"}, {"Turn 0"}, {0, 0, 1, 0, T, F, None}},
    {"partner_seat_covers_with_the_teams_piece", 4, {"", ""}, {"QW"}, {"Turn 2"}, {2, 2, 1, 0, T, F, None}},
    {"uncovered_queen_goes_back_when_the_turn_passes", 4, {"Q"}, {""}, {"Back 0", "Turn 1"}, {1, 1, 0, 0, F, F, None}},
    {"opponents_piece_while_the_queen_waits_is_a_foul", 2, {"Q"}, {"B"}, {"Back 0", "Turn 1 foul"},
     {1, 1, 0, 1, F, F, None}},

    // Winners of a team match.
    {"white_team_wins_with_the_partners_ninth", 4, Then({"QW"}, Repeat("W", 7)), {"", "", "W"},
     {"Turn 1", "Turn 2", "Win 0"}, {2, 2, 9, 0, T, F, Winner::kWhiteSide}},
    {"black_team_wins_with_seat_threes_ninth", 4, Then({"", "QB"}, Repeat("B", 7)), {"", "", "B"},
     {"Turn 2", "Turn 3", "Win 1"}, {3, 3, 0, 9, T, F, Winner::kBlackSide}},

    // Lost reports.
    {"a_missing_report_ends_the_strike_at_the_fallback_and_keeps_an_earned_turn", 2, {}, {"W-"}, {"Turn 0"},
     {0, 0, 1, 0, F, F, None}},
};

class NetMatchRulesTable : public ::testing::TestWithParam<Row> {};

TEST_P(NetMatchRulesTable, Strike) {
    const Row& row = GetParam();
    BoardRules r(row.seats);
    r.SpawnDisk();  // the opening turn: kept at seat 0
    ASSERT_EQ(r.events, std::vector<std::string>{"Turn 0"});
    for (const auto& s : row.prelude) Strike(r, s);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "prelude";
    r.events.clear();
    for (const auto& s : row.strikes) Strike(r, s);
    EXPECT_EQ(r.events, row.events);
    EXPECT_EQ(Outcome::Of(r.State()), row.outcome);
    EXPECT_EQ(static_cast<int>(r.board.size()), kPieceNumberCount - r.State().whiteCount - r.State().blackCount -
                                                     (r.State().redaPot ? 1 : 0) - (r.State().redInHole ? 1 : 0))
        << "the board holds every piece not credited";
}

INSTANTIATE_TEST_SUITE_P(Rows, NetMatchRulesTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
