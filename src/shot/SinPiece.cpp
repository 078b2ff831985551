#include "shot/SinPiece.h"

#include "model/SinPieceEvents.h"
#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr char kCheckName[] = "CheckForFallenPieces";
constexpr float kPlaceVolume = 0.5f;

}  // namespace

void SinPiece::OnEnable() {
    Listen();
    PlaySound(app(), "PiecePlace", kPlaceVolume);
}

Rigidbody* SinPiece::Body() {
    Rigidbody* rb = piece.Get();
    if (!rb) Log::Error("Piece '{}' has no rigid body to release or freeze", gameObject().name);
    return rb;
}

void SinPiece::SetKinematic() {
    if (Rigidbody* rb = Body()) rb->SetKinematic(false);
    hitWait = true;
    // Not cancelled by a second signal: each strike signal owes its own check.
    Invoke([this] { CheckForFallenPieces(); }, traits_.checkDelay, kCheckName);
}

void SinPiece::Report(PieceOutcome outcome) {
    const int code = CodeOf(traits_.code);
    switch (outcome) {
        case PieceOutcome::Displaced: Events().RespawnDisplacedPieces.Raise(code); return;
        case PieceOutcome::Pocketed: Events().EventFall.Raise(code); return;
        case PieceOutcome::InPlay: Events().FinishTurn.Raise(); return;
    }
}

void SinPiece::StayInPlay() {
    // Frozen where it stands, moving or not: the next strike starts from a board at rest.
    if (Rigidbody* rb = Body()) rb->SetKinematic(true);
    if (traits_.clearsHitWait) hitWait = false;
}

std::optional<PieceCore::ContactSound> SinPiece::SoundOf(const Collision& collision) const {
    // The striker's contacts sound from the striker's side, and a piece meeting the queen from
    // the queen's (she sees "Pieces"), so each contact plays once.
    return BoardContactSound(collision.tag, collision.relativeVelocity, hitWait);
}
