#include "shot/StrikerCore.h"

#include "shot/StrikerCollider.h"

#include "model/SoundPlayer.h"
#include "model/MatchModel.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Relative speeds (units/s) at which a contact sounds at full volume.
constexpr float kWallFullSpeed = 2.4f;
constexpr float kPieceFullSpeed = 10.0f;

}  // namespace

void StrikerCore::PrepareForPlacing() {
    if (Rigidbody* rb = disk.Get()) rb->SetKinematic(true);
    alreadyHit = false;
    hitBlock = false;
    hitPosibility = true;
    ShapeCollider(StrikerCollider::kPlacingScale, StrikerCollider::kPlacingOffsetX);
}

void StrikerCore::ShapeCollider(float scale, float offsetX) {
    if (GameObject* c = diskColider.Get()) StrikerCollider::Resize(*c, scale, offsetX);
}

void StrikerCore::SetColour(Color colour) {
    if (MeshRenderer* r = diskMat.Get()) r->look.color = colour;
}

void StrikerCore::TrackOverlap(const std::string& tag, bool touching) {
    if (alreadyHit || !BlocksStrike(tag)) return;
    if (touching) {
        SetColour(Color::Red());
        hitPosibility = false;
    } else if (!hitPosibility) {
        SetColour(Color::White());
        hitPosibility = true;
    }
}

void StrikerCore::LocalHit(App& app, Vec3 power) {
    if (!hitPosibility || hitBlock) return;
    alreadyHit = true;
    hitBlock = true;
    Rigidbody* rb = disk.Get();
    if (rb) rb->SetKinematic(false);
    ShapeCollider(StrikerCollider::kStrikingScale, StrikerCollider::kStrikingOffsetX);
    RaiseHitEvents();
    // Force, not impulse: the push acts over the next physics step.
    if (rb) rb->AddForce(power * poweMultiplies, ForceMode::Force);
    if (SoundPlayer* audio = SoundPlayer::Of(app)) audio->StopTimer();
}

void StrikerCore::TimeEnds() {
    if (alreadyHit) return;
    alreadyHit = true;
    hitBlock = true;
    ReportTimerEnd();
}

std::optional<StrikerCore::ContactSound> StrikerCore::StruckSound(const std::string& tag, Vec3 relativeVelocity) {
    if (tag == Tags::Walls) return ContactSound{"DiskWall", relativeVelocity.Length() / kWallFullSpeed};
    if (tag == Tags::Pieces) return ContactSound{"DiskPiece", relativeVelocity.Length() / kPieceFullSpeed};
    if (tag == Tags::Holes) return ContactSound{"DiskFall", 1.0f};
    return std::nullopt;
}
