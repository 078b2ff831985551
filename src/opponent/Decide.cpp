#include "opponent/Decide.h"

#include "model/MatchModel.h"
#include "model/SoloChoices.h"

#include <algorithm>
#include <cmath>
#include "platform/core/GameObject.h"

namespace {

constexpr float kSelectionDelay = 1.0f;
// How many black pieces still make a black piece the target; with fewer the queen is played.
constexpr std::size_t kBlackBeforeQueen = 2;

}  // namespace

void Decide::OnEnable() {
    holes = kHoleCentres;
    pieceInstance.Reset();
    Invoke([this] { AddToList(); }, kSelectionDelay, "AddToList");
}

void Decide::AddToList() {
    pieces.clear();
    for (GameObject* o : ownPieces ? ownPieces() : app().FindObjectsWithTag(Tags::Black)) pieces.emplace_back(o);
    if (pieces.size() > kBlackBeforeQueen) {
        FindPiece();
    } else {
        PotReda();
    }
}

void Decide::PotReda() {
    pieceInstance = app().FindWithTag(Tags::Reda);
    if (!pieceInstance) {
        FindPiece();
        return;
    }
    FindHole(Seen(pieceInstance->transform().position()));
    holeNo = newHole;
    CalculateHitPoint(holeNo);
}

void Decide::FindPiece() {
    const float simpler = ErrorsOf(SoloChoices::Of(app()).strength).simplerShotWeight;
    for (const Handle<GameObject>& h : pieces) {
        GameObject* p = h.Get();
        if (!p) continue;
        const Vec3 at = Seen(p->transform().position());
        FindHole(at);
        const float score = simpler > 0 ? currDistance + simpler * CutAngle(at, newHole) : currDistance;
        // Strict: on a tie the earlier piece stays the target.
        if (score < minDistance) {
            minDistance = score;
            holeNo = newHole;
            pieceInstance = p;
        }
    }
    CalculateHitPoint(holeNo);
}

void Decide::FindHole(Vec3 piecePos) {
    // Each half of the board plays into its own two holes; a tie goes to the lower-numbered one.
    const bool nearHalf = piecePos.z < kFarHalfZ;
    const int first = nearHalf ? 1 : 0;
    const int second = nearHalf ? 2 : 3;
    const float d1 = Distance(piecePos, holes[first]);
    const float d2 = Distance(piecePos, holes[second]);
    if (d2 < d1) {
        newHole = second;
        currDistance = d2;
    } else {
        newHole = first;
        currDistance = d1;
    }
}

float Decide::CutAngle(Vec3 piecePos, int hole) const {
    const Vec3 h = holes[static_cast<std::size_t>(hole)];
    const Vec3 toHole{h.x - piecePos.x, 0, h.z - piecePos.z};
    // The striker comes up the board from its baseline, level with the piece.
    const Vec3 approach{0, 0, piecePos.z - Seen(transform().position()).z};
    const float lengths = toHole.Length() * approach.Length();
    if (lengths < 1e-6f) return 0;
    const float c = (toHole.x * approach.x + toHole.z * approach.z) / lengths;
    return std::acos(std::clamp(c, -1.0f, 1.0f));
}

void Decide::CalculateHitPoint(int hole) {
    GameObject* target = pieceInstance.Get();
    if (!target || hole < 0 || hole >= static_cast<int>(holes.size())) {
        Log::Warn("Computer: no black piece or queen on the board to play");
        pieceInstance.Reset();
        return;
    }
    const Vec3 h = holes[static_cast<std::size_t>(hole)];
    Vec3 v = Seen(target->transform().position()) - h;
    const float length = v.Length();
    if (length < 1e-6f) {
        // A piece on the hole's very centre has no line to the hole; aim from the board's centre.
        v = Vec3{-h.x, 0, -h.z}.Normalized() * pieceRadius;
    } else {
        v = v * ((pieceRadius + length) / length);
    }
    holeDirection = v;
    const Vec3 hitPoint = h + v;
    const float distance = Distance(hitPoint, h);
    app().Statics<Statics>().OnHitPos.Raise(hitPoint, hole, distance);
    pieceInstance.Reset();
}
