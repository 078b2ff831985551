#include "opponent/Opponent.h"

#include "shot/StrikerCollider.h"

#include "model/SoundPlayer.h"
#include "model/MatchModel.h"
#include "opponent/Decide.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kSelectionWait = 1.0f;
constexpr float kPlaceVolume = 0.5f;
// Relative speed (m/s) that plays a contact at full volume.
constexpr float kWallContactFullSpeed = 2.4f;
constexpr float kPieceContactFullSpeed = 10.0f;

// Holes 2 and 3 lie on the +x side of the board, 0 and 1 on the -x side.
bool PlusXHole(int holeNo) { return holeNo == 2 || holeNo == 3; }
bool ValidHole(int holeNo) { return holeNo >= 0 && holeNo < kHoleCount; }

}  // namespace

void Opponent::OnEnable() {
    hitPosSubscription_ = Decide::S(app()).OnHitPos.Subscribe(
        [this](Vec3 hitPos, int holeNo, float distance) { SetUpDisk(hitPos, holeNo, distance); });
    if (Rigidbody* rb = diskRigidBody.Get()) {
        rb->SetKinematic(true);
    } else {
        Log::Error("Computer striker '{}' has no rigid body", gameObject().name);
    }
    ResizeCollider(StrikerCollider::kPlacingScale, StrikerCollider::kPlacingOffsetX);
    hitBlock = false;
    alreadyHit = false;
    PlaySound(app(), "DiskPlace", kPlaceVolume);
}

void Opponent::OnDestroy() { hitPosSubscription_.Reset(); }

void Opponent::ResizeCollider(float scale, float offsetX) {
    GameObject* c = diskColider.Get();
    if (!c) {
        Log::Error("Computer striker '{}' has no contact collider", gameObject().name);
        return;
    }
    StrikerCollider::Resize(*c, scale, offsetX);
}

float Opponent::PlacementX(Vec3 hitPos, int holeNo) const {
    // Beside the hit point on the board's inner side, clamped at the baseline's end on the hole's
    // side only: a hit point near the other end may put the striker past it.
    if (PlusXHole(holeNo)) return hitPos.x > kFarHitX ? kBaselineEnd : hitPos.x - diskPlace;
    return hitPos.x < -kFarHitX ? -kBaselineEnd : hitPos.x + diskPlace;
}

float Opponent::SideStepSign(int holeNo) { return PlusXHole(holeNo) ? -1.0f : 1.0f; }

Vec3 Opponent::ForceTowards(Vec3 from, Vec3 to, float magnitude) {
    const Vec3 direction = to - from;
    const float d = direction.Length();
    if (d < 1e-6f) {
        Log::Warn("Computer striker stands on its hit point; it strikes without force");
        return {};
    }
    return direction * (1.0f / d) * magnitude;
}

void Opponent::SetUpDisk(Vec3 hitPos, int holeNo, float /*distance*/) {
    if (!ValidHole(holeNo)) {
        Log::Error("Computer shot names hole {}; there are holes 0 to {}", holeNo, kHoleCount - 1);
        return;
    }
    exMoveDirection = holeNo;
    const Vec3 p = transform().position();
    transform().SetPosition({PlacementX(hitPos, holeNo), p.y, p.z});
    StartCoroutine(ApplyForce(hitPos));
}

Routine Opponent::ApplyForce(Vec3 hitPos) {
    co_await WaitSeconds(kSelectionWait);
    // No limit on the steps: the striker keeps going, past the baseline's end if need be, until
    // the contact ends. Each frame's step is judged by the next physics step's contacts.
    while (hitBlock) {
        const float step = kSideStep * SideStepSign(exMoveDirection);
        transform().SetPosition(transform().position() + transform().right() * step);
        co_await NextFrame();
    }
    pieceDirection = hitPos - transform().position();
    TriggerHit(ForceTowards(transform().position(), hitPos, powerMultiplyer));
}

void Opponent::TriggerHit(Vec3 force) {
    Rigidbody* rb = diskRigidBody.Get();
    if (rb) rb->SetKinematic(false);
    ResizeCollider(StrikerCollider::kStrikingScale, StrikerCollider::kStrikingOffsetX);
    S(app()).OnHitReda.Raise();
    S(app()).OnHit.Raise();
    alreadyHit = true;
    if (rb) rb->AddForce(force, ForceMode::Force);
}

void Opponent::OnCollisionStay(const Collision& collision) {
    if (BlocksStrike(collision.tag)) hitBlock = true;
}

void Opponent::OnCollisionExit(const Collision& collision) {
    if (BlocksStrike(collision.tag)) hitBlock = false;
}

void Opponent::OnCollisionEnter(const Collision& collision) {
    if (!alreadyHit) return;
    const float speed = collision.relativeVelocity.Length();
    if (collision.tag == Tags::Walls) {
        PlaySound(app(), "DiskWall", speed / kWallContactFullSpeed);
    } else if (collision.tag == Tags::Pieces) {
        PlaySound(app(), "DiskPiece", speed / kPieceContactFullSpeed);
    } else if (collision.tag == Tags::Holes) {
        S(app()).OnDiskFall.Raise();
        PlaySound(app(), "DiskFall", 1.0f);
    }
}
