#pragma once
// The training film as a pure function of time: where the striker, the hand, the power bar, the
// finger and every piece stand, and what the caption says, t seconds into the 30-second
// sequence. Positions are in board units: the board is the unit square, origin at its lower-left
// corner, y up (the UI's convention), so the player's baseline is near the bottom.
//
//   0 - 3 s   the board at rest           13 - 18 s  drag to charge the power
//   3 - 8 s   slide along the baseline    18 - 23 s  release: the break scatters the pieces
//   8 - 13 s  turn the hand to aim        23 - 30 s  the queen pocketed, then covered
//
// Being a function (not a simulation) keeps replays identical and lets a test seek anywhere.
#include <array>
#include <string>

#include "platform/core/Math.h"

struct HowToPlayPiece {
    int kind = 0;  // 0 queen, 1 white, 2 black, as the match counts them
    Vec2 position;
    bool shown = true;  // false once pocketed
};

struct HowToPlayFrame {
    int step = 0;  // 0 intro, 1 slide, 2 aim, 3 charge, 4 strike, 5 queen and cover
    std::string caption;
    Vec2 striker;
    bool strikerShown = true;
    bool handShown = false;
    float aimDegrees = 90;  // direction of the shot, 90 = straight up the board
    float handPull = 0;     // how far (board units) the hand sits back from the striker
    bool aimLineShown = false;
    bool powerShown = false;
    float power = 0;  // 0..1
    bool fingerShown = false;
    bool fingerPressed = false;
    Vec2 finger;
    std::array<HowToPlayPiece, 19> pieces;
};

class HowToPlaySequence {
public:
    static constexpr float kLength = 30.0f;
    static constexpr float kPieceDiameter = 0.055f;
    static constexpr float kStrikerDiameter = 0.075f;
    static constexpr float kHoleDiameter = 0.085f;
    static constexpr float kBaselineY = 0.2f;
    static constexpr float kPowerBarX = 1.07f;  // just right of the board
    static constexpr float kPowerBottom = 0.15f;
    static constexpr float kPowerTop = 0.85f;

    // Clamped to [0, kLength]: the film holds its first and last pictures.
    static HowToPlayFrame At(float seconds);

    static std::array<Vec2, 4> Holes();
    // The opening layout: the queen in the centre, a ring of six, a ring of twelve.
    static std::array<HowToPlayPiece, 19> Opening();
    // Where each piece comes to rest after the break (pocketed ones end in their hole).
    static std::array<HowToPlayPiece, 19> AfterBreak();

private:
    static void Intro(HowToPlayFrame& f, float t);
    static void Slide(HowToPlayFrame& f, float t);
    static void Aim(HowToPlayFrame& f, float t);
    static void Charge(HowToPlayFrame& f, float t);
    static void Strike(HowToPlayFrame& f, float t);
    static void QueenAndCover(HowToPlayFrame& f, float t);
};
