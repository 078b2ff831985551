#pragma once
// Chooses the computer's shot: a black piece (or, with two or fewer black pieces left, the queen)
// and the nearer of its two candidate holes, and the point behind the piece, seen from the hole,
// that the computer's striker must be driven at. It runs once, one game second after the turn
// object is created, moves nothing and announces its choice with OnHitPos. No randomness: the
// same board always gives the same shot. A computer below full strength weighs each piece's cut
// (see CutAngle) against its distance and so prefers the plainer shots.
//
// The same choice serves the computer that takes a networked seat: there its own pieces may be
// white and its seat any of the four, so its pieces come from `ownPieces` and the board is read
// through `seen`, which turns a world
// position into the single-player computer's frame (its baseline at +z, striking towards -z); the
// announced hit point and hole are in that frame.
#include <array>
#include <functional>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class GameObject;

class Decide : public Component {
public:
    struct Statics {
        // hit point, hole number (0 to 3), distance from that hole's centre to the hit point
        ClassEvent<Decide, Vec3, int, float> OnHitPos;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // Above this z a piece is played into hole 0 or 3, otherwise into hole 1 or 2.
    static constexpr float kFarHalfZ = 0.24f;
    // Greater than any distance on the board, so the first piece examined becomes the target.
    static constexpr float kUnset = 100.0f;
    static constexpr int kNoHole = 100;

    // The computer's own pieces on the board; unset, the black-tagged objects (single-player).
    std::function<std::vector<GameObject*>()> ownPieces;
    // A world position as the computer's frame has it; unset, as it stands (single-player).
    std::function<Vec3(Vec3)> seen;

    std::vector<Handle<GameObject>> pieces;
    std::array<Vec3, 4> holes{};
    float pieceRadius = 0.017f;
    Handle<GameObject> pieceInstance;
    Vec3 holeDirection{};
    float minDistance = kUnset;
    float currDistance = kUnset;
    int holeNo = kNoHole;
    int newHole = kNoHole;

    void OnEnable() override;

    void AddToList();
    void PotReda();
    void FindPiece();
    // Sets newHole and currDistance for a piece at `piecePos`.
    void FindHole(Vec3 piecePos);
    void CalculateHitPoint(int hole);
    // Radians between the striker's way up the board from its baseline and the piece's way into
    // `hole`: nought for a piece straight ahead of its hole.
    float CutAngle(Vec3 piecePos, int hole) const;

private:
    Vec3 Seen(Vec3 world) const { return seen ? seen(world) : world; }
};
