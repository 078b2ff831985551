// The single-player rules, one row per situation: strikes played to reach a starting position,
// the strikes under test, the events they raise in order and the match state they leave.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RulesTable.h"
#include "SinMatchDriver.h"

namespace {

using namespace RulesTable;

// Starting positions. The human strikes first; a strike that pockets nothing passes the turn.
const Strikes kEightWhites = Repeat("W", 8);                            // seat 0, whiteCount 8
const Strikes kComputerEightBlacks = Then({""}, Repeat("B", 8));        // seat 1, blackCount 8
const Strikes kQueenCovered = Then({".Q", "W"}, Repeat("W", 7));        // seat 0, whiteCount 8, covered

struct Row {
    const char* name;
    Strikes prelude;
    Strikes strikes;
    std::vector<std::string> events;
    Outcome outcome;
};

std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.name; }

const Row kRows[] = {
    // Own pieces and the opponent's.
    {"own_white_keeps_the_turn", {}, {"W"}, {"Turn 0"}, {0, 0, 1, 0, F, F, None}},
    {"opponents_black_counts_for_black_and_passes", {}, {"B"}, {"Turn 1"}, {1, 1, 0, 1, F, F, None}},
    {"computer_keeps_the_turn_with_its_black", {""}, {"B"}, {"Turn 1"}, {1, 1, 0, 1, F, F, None}},
    {"knocked_off_piece_goes_back_and_is_ignored", {}, {"w"}, {"Respawn white", "Turn 1"}, {1, 1, 0, 0, F, F, None}},
    {"knocked_off_piece_does_not_spoil_an_own_pocket", {}, {"bW"}, {"Respawn black", "Turn 0"},
     {0, 0, 1, 0, F, F, None}},

    // The queen and its cover.
    {"queen_alone_earns_a_strike_and_waits", {}, {".Q"}, {"Turn 0 queen"}, {0, 0, 0, 0, F, T, None}},
    {"uncovered_queen_goes_back_when_the_turn_passes", {".Q"}, {""}, {"Respawn queen", "Turn 1"},
     {1, 1, 0, 0, F, F, None}},
    {"own_white_covers_the_queen", {".Q"}, {"W"}, {"Turn 0"}, {0, 0, 1, 0, T, F, None}},
    {"covered_queen_stays_covered_across_turns", {".Q", "W"}, {"", ""}, {"Turn 1", "Turn 0"},
     {0, 2, 1, 0, T, F, None}},
    {"computer_covers_its_queen_with_a_black", {"", ".Q"}, {"B"}, {"Turn 1"}, {1, 1, 0, 1, T, F, None}},
    {"opponents_piece_while_the_queen_waits_is_a_foul", {".Q"}, {"B"}, {"Respawn queen", "Turn 1 foul"},
     {1, 1, 0, 1, F, F, None}},
    {"computer_pockets_white_while_its_queen_waits", {"", ".Q"}, {"W"}, {"Respawn queen", "Turn 0 foul"},
     {0, 2, 1, 0, F, F, None}},
    {"queen_waiting_white_then_black_covers_and_keeps", {".Q"}, {"WB"}, {"Turn 0"}, {0, 0, 1, 1, T, F, None}},
    {"queen_waiting_black_then_white_covers_but_passes", {".Q"}, {"BW"}, {"Turn 1 foul"}, {1, 1, 1, 1, T, F, None}},

    // The striker's fall.
    {"striker_alone_passes_without_foul", {}, {"D"}, {"Turn 1"}, {1, 1, 0, 0, F, F, None}},
    {"striker_then_own_white_goes_back", {}, {"DW"}, {"Respawn white", "Turn 1 foul"}, {1, 1, 0, 0, F, F, None}},
    {"own_white_before_the_striker_fell_counts", {}, {"WD"}, {"Turn 0"}, {0, 0, 1, 0, F, F, None}},
    {"white_striker_white_puts_only_the_second_back", {}, {"WDW"}, {"Respawn white", "Turn 1 foul"},
     {1, 1, 1, 0, F, F, None}},
    {"striker_then_opponents_black_counts_without_foul", {}, {"DB"}, {"Turn 1"}, {1, 1, 0, 1, F, F, None}},
    {"striker_then_queen_returns_it_at_once", {}, {"DQ"}, {"Respawn queen", "Turn 1 foul"},
     {1, 1, 0, 0, F, F, None}},
    {"computers_striker_then_its_black", {""}, {"DB"}, {"Respawn black", "Turn 0 foul"}, {0, 2, 0, 0, F, F, None}},
    {"striker_fall_ends_with_its_strike", {"D"}, {"B"}, {"Turn 1"}, {1, 1, 0, 1, F, F, None}},
    {"foul_is_shown_for_one_turn", {}, {"DW", ""}, {"Respawn white", "Turn 1 foul", "Turn 0"},
     {0, 2, 0, 0, F, F, None}},

    // Ninth pieces.
    {"ninth_white_before_the_queen_is_a_foul_with_penalty", kEightWhites, {"W"},
     {"Respawn white", "Respawn white", "Turn 1 foul"}, {1, 1, 7, 0, F, F, None}},
    {"ninth_white_with_the_queen_covered_wins", kQueenCovered, {"W"}, {"GameEnds white"}, {0, 0, 9, 0, T, F, 0}},
    {"ninth_white_covering_the_queen_wins", Then(kEightWhites, {".Q"}), {"W"}, {"GameEnds white"},
     {0, 0, 9, 0, T, F, 0}},
    {"queen_and_ninth_white_together_is_the_last_piece_foul", kEightWhites, {"W.Q"},
     {"Respawn white", "Respawn white", "Respawn queen", "Turn 1 foul"}, {1, 1, 7, 0, F, F, None}},
    {"computer_pockets_ninth_white_with_the_queen_covered", Then(kQueenCovered, {""}), {"W"}, {"GameEnds white"},
     {1, 2, 9, 0, T, F, 0}},
    {"computer_pockets_ninth_white_while_its_queen_waits", Then(kEightWhites, {""}), {".Q", "W"},
     {"Turn 1 queen", "GameEnds white"}, {1, 2, 9, 0, T, F, 0}},
    {"computer_pockets_ninth_white_early_black_goes_below_zero", Then(kEightWhites, {""}), {"W"},
     {"Respawn white", "Respawn black", "Turn 0 foul"}, {0, 2, 8, -1, F, F, None}},
    {"human_pockets_ninth_black_early", Then(kComputerEightBlacks, {""}), {"B"},
     {"Respawn white", "Respawn black", "Turn 1 foul"}, {1, 3, -1, 8, F, F, None}},
    {"computer_pockets_its_ninth_black_early", kComputerEightBlacks, {"B"},
     {"Respawn black", "Respawn black", "Turn 0 foul"}, {0, 2, 0, 7, F, F, None}},
    {"ninth_black_while_the_humans_queen_waits_makes_black_win", Then(kComputerEightBlacks, {"", ".Q"}), {"B"},
     {"GameEnds black"}, {0, 3, 0, 9, T, F, 1}},

    // Time-outs.
    {"time_out_passes_the_turn", {}, {"T"}, {"Turn 1"}, {1, 1, 0, 0, F, F, None}},
    {"time_out_returns_the_queen_to_cover", {".Q"}, {"T"}, {"Respawn queen", "Turn 1"}, {1, 1, 0, 0, F, F, None}},
};

class SinRules : public ::testing::TestWithParam<Row> {};

TEST_P(SinRules, EventsAndState) {
    const Row& row = GetParam();
    TestApp t;
    SinMatchDriver match(t);
    for (const std::string& strike : row.prelude) {
        match.Play(strike);
        match.CheckInvariants("prelude strike \"" + strike + "\"");
    }
    ASSERT_FALSE(HasFailure()) << "the starting position could not be reached";
    match.events.clear();
    for (const std::string& strike : row.strikes) {
        match.Play(strike);
        match.CheckInvariants("strike \"" + strike + "\"");
    }
    EXPECT_EQ(match.events, row.events);
    EXPECT_EQ(Outcome::Of(match.State()), row.outcome);
}

INSTANTIATE_TEST_SUITE_P(Strikes, SinRules, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
