#include "opponent/Opponent.h"

#include <cmath>

#include "model/MatchModel.h"
#include "model/SoloChoices.h"
#include "opponent/Decide.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr float kSelectionWait = 1.0f;

// Holes 2 and 3 lie on the +x side of the board, 0 and 1 on the -x side.
bool PlusXHole(int holeNo) { return holeNo == 2 || holeNo == 3; }
bool ValidHole(int holeNo) { return holeNo >= 0 && holeNo < kHoleCount; }

}  // namespace

void Opponent::OnEnable() {
    hitPosSubscription_ = Decide::S(app()).OnHitPos.Subscribe(
        [this](Vec3 hitPos, int holeNo, float distance) { SetUpDisk(hitPos, holeNo, distance); });
    if (!diskRigidBody) Log::Error("Computer striker '{}' has no rigid body", gameObject().name);
    if (!diskColider) Log::Error("Computer striker '{}' has no contact collider", gameObject().name);
    PrepareForPlacing();
    hitBlock = false;
    PlayPlaceSound(app());
}

void Opponent::OnDestroy() { hitPosSubscription_.Reset(); }

Rigidbody* Opponent::StrikerBody() { return diskRigidBody.Get(); }

float Opponent::PlacementX(Vec3 hitPos, int holeNo, float beside) {
    // Beside the hit point on the board's inner side, clamped at the baseline's end on the hole's
    // side only: a hit point near the other end may put the striker past it.
    if (PlusXHole(holeNo)) return hitPos.x > kFarHitX ? kBaselineEnd : hitPos.x - beside;
    return hitPos.x < -kFarHitX ? -kBaselineEnd : hitPos.x + beside;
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
    TriggerHit(AimedForce(app(), transform().position(), hitPos, powerMultiplyer));
}

Vec3 Opponent::AimedForce(App& app, Vec3 from, Vec3 hitPos, float magnitude) {
    const Vec3 planned = ForceTowards(from, hitPos, magnitude);
    SoloChoices& choices = SoloChoices::Of(app);
    const StrengthErrors errors = ErrorsOf(choices.strength);
    return errors.None() ? planned : Missed(planned, DrawMiss(errors, choices.missSource));
}

Vec3 Opponent::Missed(Vec3 force, const StrikeMiss& miss) {
    const float c = std::cos(miss.aimRadians);
    const float s = std::sin(miss.aimRadians);
    return Vec3{force.x * c - force.z * s, force.y, force.x * s + force.z * c} * miss.powerScale;
}

// Unlike the human's striker nothing refuses it: ApplyForce has already waited for the striker
// to clear the pieces, and the computer's turn has no countdown.
void Opponent::TriggerHit(Vec3 force) { Release(force); }

void Opponent::RaiseHitEvents() {
    S(app()).OnHitReda.Raise();
    S(app()).OnHit.Raise();
}

void Opponent::OnCollisionStay(const Collision& collision) {
    if (BlocksStrike(collision.tag)) hitBlock = true;
}

void Opponent::OnCollisionExit(const Collision& collision) {
    if (BlocksStrike(collision.tag)) hitBlock = false;
}

void Opponent::OnCollisionEnter(const Collision& collision) { SoundStruckContact(app(), collision); }

void Opponent::OnStruckContact(const std::string& tag, const ContactSound& /*sound*/) {
    if (tag == Tags::Holes) S(app()).OnDiskFall.Raise();
}
