#include <gtest/gtest.h>

#include "shot/PieceJudge.h"

namespace {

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

TEST(PieceJudge, HeightThenTiltDecides) {
    for (const Row& r : kRows) {
        PieceOutcome got = PieceJudge::Judge({0.1f, r.y, -0.2f}, r.euler, r.rule);
        EXPECT_EQ(got, r.expected) << r.what << ": y " << r.y << ", euler (" << r.euler.x << ", " << r.euler.y
                                   << ", " << r.euler.z << ") gave " << PieceJudge::Name(got);
    }
}
