#include "frontend/HowToPlaySequence.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kRest{0.5f, HowToPlaySequence::kBaselineY};
// Ring spacing: pieces just touching.
constexpr float kSpacing = HowToPlaySequence::kPieceDiameter * 1.05f;

// Pieces the break sends into holes, and the two the last shots use (indices into the layout).
constexpr int kQueen = 0;
constexpr int kBreakWhite = 14;  // outer ring, 210 degrees: bottom-left hole
constexpr int kBreakBlack = 17;  // outer ring, 300 degrees: bottom-right hole
constexpr int kCoverWhite = 12;  // outer ring, 150 degrees: covers the queen
// Shots of the last phase: the striker's baseline spots and what it sends where.
constexpr Vec2 kQueenShotFrom{0.6f, HowToPlaySequence::kBaselineY};
constexpr Vec2 kCoverShotFrom{0.4f, HowToPlaySequence::kBaselineY};
constexpr float kQueenAlong = 0.55f;  // the queen rests this far along its shot line
constexpr float kCoverAlong = 0.5f;

float Clamp01(float u) { return std::clamp(u, 0.0f, 1.0f); }
// Decelerating, as a sliding disk on felt.
float EaseOut(float u) {
    u = Clamp01(u);
    return 1 - (1 - u) * (1 - u) * (1 - u);
}
float Smooth(float u) {
    u = Clamp01(u);
    return u * u * (3 - 2 * u);
}
Vec2 Lerp(Vec2 a, Vec2 b, float u) { return a + (b - a) * u; }
Vec2 Direction(float degrees) {
    float r = degrees * kTwoPi / 360.0f;
    return {std::cos(r), std::sin(r)};
}
Vec2 Normal(Vec2 v) {
    float l = v.Length();
    return l > 0 ? v / l : Vec2{0, 1};
}
float DegreesOf(Vec2 v) { return std::atan2(v.y, v.x) * 360.0f / kTwoPi; }

// Where the striker touches a piece it is sent at along `dir`.
Vec2 Contact(Vec2 piece, Vec2 dir) {
    float gap = (HowToPlaySequence::kPieceDiameter + HowToPlaySequence::kStrikerDiameter) * 0.5f;
    return piece - dir * gap;
}

Vec2 TopRightHole() { return HowToPlaySequence::Holes()[3]; }
Vec2 TopLeftHole() { return HowToPlaySequence::Holes()[2]; }
Vec2 QueenRest() { return Lerp(kQueenShotFrom, TopRightHole(), kQueenAlong); }
Vec2 CoverRest() { return Lerp(kCoverShotFrom, TopLeftHole(), kCoverAlong); }

}  // namespace

std::array<Vec2, 4> HowToPlaySequence::Holes() {
    constexpr float in = 0.075f;
    return {{{in, in}, {1 - in, in}, {in, 1 - in}, {1 - in, 1 - in}}};
}

std::array<HowToPlayPiece, 19> HowToPlaySequence::Opening() {
    std::array<HowToPlayPiece, 19> out;
    out[0] = {0, kCentre, true};
    for (int k = 0; k < 6; ++k)
        out[1 + k] = {k % 2 == 0 ? 1 : 2, kCentre + Direction(60.0f * k) * kSpacing, true};
    // The outer ring is a hexagon: corners two spacings out, edge middles sqrt(3) spacings out.
    for (int k = 0; k < 12; ++k) {
        float distance = k % 2 == 0 ? 2 * kSpacing : std::sqrt(3.0f) * kSpacing;
        out[7 + k] = {k % 2 == 0 ? 2 : 1, kCentre + Direction(30.0f * k) * distance, true};
    }
    return out;
}

std::array<HowToPlayPiece, 19> HowToPlaySequence::AfterBreak() {
    // Laid out by hand so that the two shots that follow have clear lanes: from (0.6, 0.2) through
    // the queen to the top-right hole, and from (0.4, 0.2) through the covering white to the
    // top-left hole. Every piece keeps at least a striker's reach off both lanes.
    static constexpr Vec2 rest[19] = {
        {0, 0},                                                                          // queen
        {0.62f, 0.47f}, {0.60f, 0.72f}, {0.42f, 0.72f}, {0.36f, 0.50f}, {0.20f, 0.33f}, {0.78f, 0.30f},  // inner
        {0.90f, 0.45f}, {0.88f, 0.30f}, {0.68f, 0.86f}, {0.50f, 0.85f}, {0.33f, 0.86f}, {0, 0},          // outer
        {0.10f, 0.45f}, {0, 0},         {0.12f, 0.28f}, {0.50f, 0.58f}, {0, 0},         {0.84f, 0.18f},
    };
    auto out = Opening();
    for (int i = 0; i < 19; ++i) out[i].position = rest[i];
    out[kQueen].position = QueenRest();
    out[kCoverWhite].position = CoverRest();
    out[kBreakWhite] = {out[kBreakWhite].kind, Holes()[0], false};
    out[kBreakBlack] = {out[kBreakBlack].kind, Holes()[1], false};
    return out;
}

HowToPlayFrame HowToPlaySequence::At(float seconds) {
    float t = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, kLength);
    HowToPlayFrame f;
    f.striker = kRest;
    f.pieces = Opening();
    if (t < 3) {
        Intro(f, t);
    } else if (t < 8) {
        Slide(f, t - 3);
    } else if (t < 13) {
        Aim(f, t - 8);
    } else if (t < 18) {
        Charge(f, t - 13);
    } else if (t < 23) {
        Strike(f, t - 18);
    } else {
        QueenAndCover(f, t - 23);
    }
    return f;
}

void HowToPlaySequence::Intro(HowToPlayFrame& f, float) {
    f.step = 0;
    f.caption = "How to play: pocket all your pieces, and the red queen too";
}

void HowToPlaySequence::Slide(HowToPlayFrame& f, float t) {
    f.step = 1;
    f.caption = "Slide the striker along your baseline";
    // One full swing left and right in five seconds, back in the middle at the end.
    f.striker = {0.5f + 0.22f * std::sin(kTwoPi * t / 5.0f), kBaselineY};
    f.fingerShown = f.fingerPressed = true;
    f.finger = f.striker;
}

void HowToPlaySequence::Aim(HowToPlayFrame& f, float t) {
    f.step = 2;
    f.caption = "Turn the hand to aim";
    f.handShown = f.aimLineShown = true;
    f.aimDegrees = 90.0f + 30.0f * std::sin(kTwoPi * t / 5.0f);
    f.handPull = 0.0f;
    f.fingerShown = f.fingerPressed = true;
    f.finger = f.striker - Direction(f.aimDegrees) * 0.1f;
}

void HowToPlaySequence::Charge(HowToPlayFrame& f, float t) {
    f.step = 3;
    f.caption = "Drag back to charge the power bar";
    f.handShown = f.aimLineShown = f.powerShown = true;
    f.power = Smooth(t / 4.0f);
    f.handPull = 0.06f * f.power;
    f.fingerShown = f.fingerPressed = true;
    f.finger = {kPowerBarX, kPowerTop - 0.6f * f.power};
}

void HowToPlaySequence::Strike(HowToPlayFrame& f, float t) {
    f.step = 4;
    f.caption = "Release to strike!";
    constexpr float release = 0.3f, impact = 0.6f, settle = 1.8f;
    // The hand snaps forward as the finger lifts; the bar empties with the release.
    f.handShown = t < 1.0f;
    f.powerShown = t < release;
    f.power = 1.0f - Clamp01(t / release);
    f.handPull = 0.06f * f.power;
    f.fingerShown = t < release;
    f.finger = {kPowerBarX, kPowerTop - 0.6f};
    Vec2 contact = Contact(Opening()[16].position, {0, 1});  // the ring's lowest piece
    Vec2 rebound{0.5f, 0.28f};
    if (t < impact) {
        f.striker = Lerp(kRest, contact, Smooth((t - release) / (impact - release)));
    } else {
        f.striker = Lerp(contact, rebound, EaseOut((t - impact) / 1.0f));
    }
    auto start = Opening();
    auto end = AfterBreak();
    float u = EaseOut((t - impact) / settle);
    for (int i = 0; i < 19; ++i) {
        f.pieces[i].position = Lerp(start[i].position, end[i].position, u);
        f.pieces[i].shown = end[i].shown || u < 1.0f;
    }
}

void HowToPlaySequence::QueenAndCover(HowToPlayFrame& f, float t) {
    f.step = 5;
    f.pieces = AfterBreak();
    Vec2 queen = QueenRest(), cover = CoverRest();
    Vec2 queenDir = Normal(TopRightHole() - kQueenShotFrom);
    Vec2 coverDir = Normal(TopLeftHole() - kCoverShotFrom);
    Vec2 queenContact = Contact(queen, queenDir), coverContact = Contact(cover, coverDir);
    Vec2 rebound{0.5f, 0.28f};
    f.caption = t < 3.5f ? "Pocket the queen..." : t < 6.2f ? "...then cover it: pocket one of your pieces next"
                                                            : "Queen covered! Pocket all your pieces to win";
    if (t < 1.0f) {
        f.striker = Lerp(rebound, kQueenShotFrom, Smooth(t));
    } else if (t < 1.5f) {
        f.striker = kQueenShotFrom;
        f.handShown = f.aimLineShown = true;
        f.aimDegrees = DegreesOf(queenDir);
    } else if (t < 3.5f) {
        f.striker = t < 2.0f ? Lerp(kQueenShotFrom, queenContact, Smooth((t - 1.5f) / 0.5f))
                             : Lerp(queenContact, queenContact + queenDir * 0.05f, EaseOut((t - 2.0f) / 0.5f));
    } else if (t < 4.0f) {
        // Picked up and put down on the baseline again, as a player does between shots.
        f.strikerShown = false;
        f.striker = kCoverShotFrom;
    } else if (t < 4.6f) {
        f.striker = kCoverShotFrom;
        f.handShown = f.aimLineShown = true;
        f.aimDegrees = DegreesOf(coverDir);
    } else {
        f.striker = t < 5.0f ? Lerp(kCoverShotFrom, coverContact, Smooth((t - 4.6f) / 0.4f))
                             : Lerp(coverContact, coverContact + coverDir * 0.04f, EaseOut((t - 5.0f) / 0.5f));
    }
    float queenU = EaseOut((t - 2.0f) / 1.4f);
    f.pieces[kQueen].position = Lerp(queen, TopRightHole(), t < 2.0f ? 0.0f : queenU);
    f.pieces[kQueen].shown = t < 2.0f || queenU < 1.0f;
    float coverU = EaseOut((t - 5.0f) / 1.2f);
    f.pieces[kCoverWhite].position = Lerp(cover, TopLeftHole(), t < 5.0f ? 0.0f : coverU);
    f.pieces[kCoverWhite].shown = t < 5.0f || coverU < 1.0f;
}
