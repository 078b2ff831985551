/*
 * Feeds tables of poses to PieceJudge::Judge, which needs no App, and compares the outcomes.
 * Together the tables pin the order of the decision: a height below the board settles it first,
 * then a place beyond the cushions or too much tilt displaces a piece at board level. One table
 * varies height and tilt at a fixed place, the other varies the place with the piece upright, so a
 * failing row points to one rule.
 */
#include <gtest/gtest.h>

#include "shot/PieceJudge.h"

namespace {

// One height and tilt case. It has no x or z because the test supplies a fixed place inside the
// cushions.
struct Row {
    const char* what;
    TiltRule rule;
    float y;
    Vec3 euler;
    PieceOutcome expected;
};

constexpr PieceOutcome kPocketed = PieceOutcome::Pocketed;
constexpr PieceOutcome kDisplaced = PieceOutcome::Displaced;
constexpr PieceOutcome kInPlay = PieceOutcome::InPlay;
constexpr TiltRule kFlat = TiltRule::Flat;
constexpr TiltRule kQueen = TiltRule::Queen;

const Row kRows[] = {
    // Height decides first, whatever the tilt.
    {"resting in a catch", kFlat, -0.2f, {}, kPocketed},
    {"far below the board", kFlat, -0.6f, {}, kDisplaced},
    {"exactly at the catch's lower bound", kFlat, -0.53f, {}, kPocketed},
    {"just below the catch", kFlat, -0.5301f, {}, kDisplaced},
    {"exactly at the board's lower bound", kFlat, -0.03f, {}, kInPlay},
    {"just below the board", kFlat, -0.0301f, {}, kPocketed},
    {"tilted in a catch", kFlat, -0.2f, {90, 0, 0}, kPocketed},
    {"queen in a catch, flat by the pieces' rule", kQueen, -0.2f, {0, 0, 0}, kPocketed},
    // White and black pieces: x and z each within 10 degrees of 0, bounds included.
    {"on its rim", kFlat, 0.0035f, {90, 0, 0}, kDisplaced},
    {"x at the upper bound", kFlat, 0.0035f, {10, 0, 0}, kInPlay},
    {"x just past it", kFlat, 0.0035f, {10.01f, 0, 0}, kDisplaced},
    {"x at the lower bound", kFlat, 0.0035f, {350, 0, 0}, kInPlay},
    {"x just past it the other way", kFlat, 0.0035f, {349.99f, 0, 0}, kDisplaced},
    {"z on its rim", kFlat, 0.0035f, {0, 0, 90}, kDisplaced},
    {"z at the bounds", kFlat, 0.0035f, {350, 0, 10}, kInPlay},
    {"z just past", kFlat, 0.0035f, {0, 0, 10.5f}, kDisplaced},
    {"yaw is free", kFlat, 0.0035f, {0, 180, 0}, kInPlay},
    {"upside down", kFlat, 0.0035f, {180, 0, 0}, kDisplaced},
    {"a white piece at the queen's upright", kFlat, 0.0035f, {270, 0, 0}, kDisplaced},
    // The queen: x within 10 degrees of 270, bounds included; z never tested.
    {"queen upright", kQueen, 0.0035f, {270, 0, 0}, kInPlay},
    {"queen at x = 0", kQueen, 0.0035f, {0, 0, 0}, kDisplaced},
    {"queen at 260", kQueen, 0.0035f, {260, 0, 0}, kInPlay},
    {"queen at 280", kQueen, 0.0035f, {280, 0, 0}, kInPlay},
    {"queen just below 260", kQueen, 0.0035f, {259.99f, 0, 0}, kDisplaced},
    {"queen just above 280", kQueen, 0.0035f, {280.01f, 0, 0}, kDisplaced},
    {"queen tilted about z alone", kQueen, 0.0035f, {270, 0, 90}, kInPlay},
    {"queen turned about y", kQueen, 0.0035f, {270, 123, 0}, kInPlay},
};

}  // namespace

// One place on or around the board. The tilt is left out because it depends on the rule under
// test.
struct PlaceRow {
    const char* what;
    Vec3 position;
    PieceOutcome expected;
};

TEST(PieceJudge, APieceAtRestBeyondTheCushionsIsDisplaced) {
    // Apart from the catch row, the heights here are above -0.03, so height alone would call these
    // pieces in play and only x or z can displace them. The limit lies between 0.395, still in
    // play, and 0.42. The catch row shows that a low height wins over the place.
    const PlaceRow rows[] = {
        {"against a cushion", {0.379f, 0.0035f, 0.0f}, kInPlay},
        {"centre on the cushion's face", {0.395f, 0.0035f, -0.1f}, kInPlay},
        {"on the frame beyond +x", {0.42f, 0.0235f, 0.0f}, kDisplaced},
        {"on the frame beyond -z", {0.1f, 0.0235f, -0.43f}, kDisplaced},
        {"on a corner of the frame", {-0.41f, 0.0235f, 0.41f}, kDisplaced},
        {"flat on the floor's level beside the board", {0.6f, -0.01f, 0.0f}, kDisplaced},
        {"in a catch, whatever x says", {0.38f, -0.2f, 0.38f}, kPocketed},
    };
    for (const PlaceRow& r : rows) {
        for (TiltRule rule : {kFlat, kQueen}) {
            // Each rule gets its own upright pose. With a zero tilt the queen would be displaced
            // in every board-level row, and the rows that expect Displaced would pass for the
            // wrong reason.
            const Vec3 euler = rule == kQueen ? Vec3{270, 0, 0} : Vec3{};
            PieceOutcome got = PieceJudge::Judge(r.position, euler, rule);
            EXPECT_EQ(got, r.expected) << r.what << (rule == kQueen ? " (queen)" : "") << " gave "
                                       << PieceJudge::Name(got);
        }
    }
}

TEST(PieceJudge, HeightThenTiltDecides) {
    for (const Row& r : kRows) {
        // x = 0.1 and z = -0.2 are well inside the cushions, so a Displaced result can come only
        // from height or tilt.
        PieceOutcome got = PieceJudge::Judge({0.1f, r.y, -0.2f}, r.euler, r.rule);
        EXPECT_EQ(got, r.expected) << r.what << ": y " << r.y << ", euler (" << r.euler.x << ", " << r.euler.y
                                   << ", " << r.euler.z << ") gave " << PieceJudge::Name(got);
    }
}
