#include "app/ShotPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Time.h"
#include "scenes/BodyTuning.h"
#include "shot/HandStrikerCore.h"
#include "shot/StrikeForce.h"

namespace {

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

float AngleBetween(Vec3 a, Vec3 b) {
    float la = Flat(a).Length(), lb = Flat(b).Length();
    if (la < 1e-9f || lb < 1e-9f) return 180;
    float c = std::clamp(Dot(Flat(a), Flat(b)) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

// Distance from `p` to the segment a-b on the board plane.
float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = Flat(b - a), ap = Flat(p - a);
    float len2 = ab.SqrLength();
    float t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}

bool Clear(Vec3 from, Vec3 to, float width, const std::vector<Vec3>& pieces, const Vec3* except) {
    for (const Vec3& q : pieces) {
        if (except && (q - *except).SqrLength() < 1e-10f) continue;
        if (SegmentDistance(q, from, to) < width) return false;
    }
    return true;
}

// Slows a sliding disc: the board's friction plus the bodies' drag, in m/s^2 (a little high, so that
// shots arrive rather than fall short).
constexpr float kDeceleration = 0.9f;
// How fast the target should reach the hole: slow enough to drop, not to bounce off the far rim.
constexpr float kArrivalSpeed = 0.6f;
// Striker 1.05 kg on a piece 0.35 kg with a lively contact: the piece leaves at about this many
// times the striker's speed along the line of centres.
constexpr float kTransfer = 1.3f;

// The charge that sends the target to its hole at about kArrivalSpeed.
float ChargeFor(float yaw, float strikerTravel, float pieceTravel, float cutDegrees) {
    float pieceStart = std::sqrt(kArrivalSpeed * kArrivalSpeed + 2 * kDeceleration * pieceTravel);
    float atImpact = pieceStart / (kTransfer * std::max(std::cos(cutDegrees * kDeg2Rad), 0.3f));
    float strikerStart = std::sqrt(atImpact * atImpact + 2 * kDeceleration * strikerTravel);
    // Force mode over one step: v = |force| x 12 x 0.02 / m, and |force| grows linearly with charge.
    float perCharge = StrikeForce::SeatZero(yaw, 1.0f).Length() * HandStrikerCore::kDefaultMultiplier * kFixedStep /
                      BodyTuning::kStriker.mass;
    return std::clamp(strikerStart / std::max(perCharge, 1e-3f), 0.05f, 0.5f);
}

}  // namespace

float ShotPlanner::YawFor(Vec3 direction, float* errorDegrees) {
    float best = 0, bestError = 1e9f;
    auto consider = [&](float yaw) {
        float e = AngleBetween(StrikeForce::SeatZero(yaw, 1.0f), direction);
        if (e < bestError) {
            bestError = e;
            best = yaw;
        }
    };
    for (float a = 0; a <= 120.0f; a += 0.25f) consider(a);
    for (float a = 240.0f; a < 360.0f; a += 0.25f) consider(a);
    // Refine around the best coarse yaw.
    float centre = best;
    for (float a = centre - 0.25f; a <= centre + 0.25f; a += 0.01f) {
        float w = WrapDegrees(a);
        if (w > 120.0f && w < 240.0f) continue;
        consider(w);
    }
    if (errorDegrees) *errorDegrees = bestError;
    return best;
}

std::optional<ShotPlan> ShotPlanner::BestCut(const BoardView& board) {
    constexpr auto holes = BoardLayout::HoleCentres();
    std::vector<Vec3> everyone = board.targets;
    everyone.insert(everyone.end(), board.obstacles.begin(), board.obstacles.end());
    std::uniform_real_distribution<float> jitter(0.0f, 0.15f);
    std::optional<ShotPlan> best;
    float bestScore = 1e9f;
    const float contact = board.pieceRadius + board.strikerRadius;
    for (size_t t = 0; t < board.targets.size(); ++t) {
        Vec3 p = board.targets[t];
        for (size_t h = 0; h < holes.size(); ++h) {
            Vec3 toHole = Flat(holes[h] - p);
            float holeDistance = toHole.Length();
            if (holeDistance < 1e-4f) continue;
            Vec3 ghost = p - toHole.Normalized() * contact;
            if (!Clear(p, holes[h], 2 * board.pieceRadius, everyone, &p)) continue;
            for (float x = -board.baselineHalf; x <= board.baselineHalf + 1e-4f; x += 0.01f) {
                Vec3 s{x, 0, board.baselineZ};
                Vec3 d = Flat(ghost - s);
                float cut = AngleBetween(d, toHole);
                if (cut > 60.0f || d.Length() < 0.03f) continue;
                float error = 0;
                float yaw = YawFor(d, &error);
                if (error > 0.3f) continue;
                // The striker's own path must be clear of everything but the target.
                if (!Clear(s, ghost, contact, everyone, &p)) continue;
                // Nothing may stand where the striker is placed.
                bool placeFree = std::all_of(everyone.begin(), everyone.end(), [&](const Vec3& q) {
                    return Flat(q - s).Length() > contact + 0.002f;
                });
                if (!placeFree) continue;
                float score = cut / 60.0f + d.Length() / 1.2f + holeDistance / 0.9f + jitter(rng_);
                if (score >= bestScore) continue;
                bestScore = score;
                best = ShotPlan{x, yaw, ChargeFor(yaw, d.Length(), holeDistance, cut), static_cast<int>(t),
                                static_cast<int>(h)};
            }
        }
    }
    return best;
}

ShotPlan ShotPlanner::Safety(const BoardView& board) {
    // Nothing clean: break up the nearest cluster from the middle of the baseline, firmly.
    Vec3 s{0, 0, board.baselineZ};
    Vec3 aim{0, 0, 0};
    float nearest = 1e9f;
    for (const Vec3& p : board.targets) {
        float d = Flat(p - s).Length();
        if (d < nearest && p.z > board.baselineZ + 0.03f) {
            nearest = d;
            aim = p;
        }
    }
    std::uniform_real_distribution<float> spot(-0.12f, 0.12f);
    for (int tries = 0; tries < 8; ++tries) {
        s.x = spot(rng_);
        bool free = true;
        for (const Vec3& q : board.targets) free = free && Flat(q - s).Length() > 0.04f;
        for (const Vec3& q : board.obstacles) free = free && Flat(q - s).Length() > 0.04f;
        if (free) break;
    }
    ShotPlan plan;
    plan.strikerX = s.x;
    plan.handYaw = YawFor(Flat(aim - s));
    plan.charge = 0.38f;
    return plan;
}

ShotPlan ShotPlanner::Plan(const BoardView& board) {
    if (auto cut = BestCut(board)) return *cut;
    return Safety(board);
}
