#include "shot/SinPiece.h"

#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "model/SinPieceEvents.h"

namespace {

constexpr char kCheckName[] = "CheckForFallenPieces";
constexpr float kPlaceVolume = 0.5f;
// Relative speed (m/s) that plays a contact at full volume.
constexpr float kPieceContactFullSpeed = 10.0f;
constexpr float kWallContactFullSpeed = 5.0f;

}  // namespace

void SinPiece::OnEnable() {
    for (const StrikeSignal& signal : releasedBy) subscriptions_ += signal(app(), [this] { SetKinematic(); });
    PlaySound(app(), "PiecePlace", kPlaceVolume);
}

void SinPiece::OnDisable() { subscriptions_.Clear(); }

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

void SinPiece::CheckForFallenPieces() { Report(PieceJudge::Judge(transform(), traits_.tilt)); }

void SinPiece::Report(PieceOutcome outcome) {
    const int code = CodeOf(traits_.code);
    switch (outcome) {
        case PieceOutcome::Displaced:
            Events().RespawnDisplacedPieces.Raise(code);
            app().Destroy(&gameObject());
            return;
        case PieceOutcome::Pocketed:
            Events().EventFall.Raise(code);
            app().Destroy(&gameObject());
            return;
        case PieceOutcome::InPlay:
            Events().FinishTurn.Raise();
            Freeze();
            return;
    }
}

void SinPiece::Freeze() {
    // Frozen where it stands, moving or not: the next strike starts from a board at rest.
    if (Rigidbody* rb = Body()) rb->SetKinematic(true);
    if (traits_.clearsHitWait) hitWait = false;
}

void SinPiece::OnCollisionEnter(const Collision& collision) {
    const float speed = collision.relativeVelocity.Length();
    // The striker's contacts sound from the striker's side, and a piece meeting the queen from
    // the queen's (she sees "Pieces"), so each contact plays once.
    if (collision.tag == Tags::Pieces) {
        if (hitWait) PlaySound(app(), "PiecePiece", speed / kPieceContactFullSpeed);
    } else if (collision.tag == Tags::Walls) {
        PlaySound(app(), "DiskWall", speed / kWallContactFullSpeed);
    } else if (collision.tag == Tags::Holes) {
        PlaySound(app(), "PieceFall", 1.0f);
    }
}
