#pragma once
// Picks a shot for the human's seat as a fair club player would: a piece of the right colour, a
// hole, a spot on the baseline, a hand yaw and a charge, for a clean cut that nothing blocks.
// Pure geometry on the board plane; the bot carries the plan out through the touch controls.
#include <optional>
#include <random>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/BoardLayout.h"

struct ShotPlan {
    float strikerX = 0;   // where the striker's centre stands on the baseline
    float handYaw = 0;    // pivot yaw in [0, 120] or [240, 360)
    float charge = 0.3f;  // 0 to 0.5
    int target = -1;      // index into the targets, -1 for a safety shot
    int hole = -1;
};

struct BoardView {
    // Spots are planned this far in from the ends of the baseline: the slide drops a step that would
    // pass an end, so the finger could not stop the striker right on one.
    static constexpr float kBaselineEndMargin = 0.009f;

    float baselineZ = -BoardLayout::kBaselineZ;  // the human's seat
    float baselineHalf = BoardLayout::kBaselineHalf - kBaselineEndMargin;
    float strikerRadius = BoardLayout::kStrikerRadius;
    float pieceRadius = BoardLayout::kPieceRadius;
    std::vector<Vec3> targets;    // pieces the seat wants pocketed
    std::vector<Vec3> obstacles;  // every other piece on the board
};

class ShotPlanner {
public:
    explicit ShotPlanner(std::uint64_t seed) : rng_(seed) {}

    ShotPlan Plan(const BoardView& board);

    // The hand yaw whose strike direction (seat 0) is closest to `direction` on the board plane,
    // and the angle between them in degrees.
    static float YawFor(Vec3 direction, float* errorDegrees = nullptr);

private:
    std::optional<ShotPlan> BestCut(const BoardView& board);
    ShotPlan Safety(const BoardView& board);
    std::mt19937_64 rng_;
};
