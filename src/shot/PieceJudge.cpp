#include "shot/PieceJudge.h"

#include "model/MatchModel.h"
#include "platform/core/Transform.h"

namespace {

// Strictly outside [limit, 360 - limit] on either side of 0.
bool TiltedFromZero(float angle) {
    return angle > PieceJudge::kTiltLimit && angle < 360.0f - PieceJudge::kTiltLimit;
}

}  // namespace

bool PieceJudge::KnockedOver(Vec3 euler, TiltRule rule) {
    if (rule == TiltRule::Queen)
        return euler.x > kQueenUpright + kTiltLimit || euler.x < kQueenUpright - kTiltLimit;
    return TiltedFromZero(euler.x) || TiltedFromZero(euler.z);
}

PieceOutcome PieceJudge::Judge(Vec3 position, Vec3 euler, TiltRule rule) {
    // Height first: a piece lying tilted in a catch is pocketed, not knocked over.
    switch (FateAtHeight(position.y)) {
        case PieceFate::OffBoard: return PieceOutcome::Displaced;
        case PieceFate::InHole: return PieceOutcome::Pocketed;
        case PieceFate::OnBoard: break;
    }
    // Lying on the frame it could never be pocketed, and the match could never end.
    if (!InsidePlayingField(position)) return PieceOutcome::Displaced;
    return KnockedOver(euler, rule) ? PieceOutcome::Displaced : PieceOutcome::InPlay;
}

PieceOutcome PieceJudge::Judge(const Transform& piece, TiltRule rule) {
    return Judge(piece.position(), piece.eulerAngles(), rule);
}

const char* PieceJudge::Name(PieceOutcome outcome) {
    switch (outcome) {
        case PieceOutcome::Pocketed: return "pocketed";
        case PieceOutcome::Displaced: return "displaced";
        case PieceOutcome::InPlay: return "in play";
    }
    return "?";
}
