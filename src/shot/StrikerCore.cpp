#include "shot/StrikerCore.h"

#include "model/MatchModel.h"
#include "model/SoundPlayer.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "shot/StrikerCollider.h"

namespace {

// Relative speeds (units/s) at which a contact sounds at full volume.
constexpr float kWallFullSpeed = 2.4f;
constexpr float kPieceFullSpeed = 10.0f;

}  // namespace

void StrikerCore::PrepareForPlacing() {
    if (Rigidbody* rb = StrikerBody()) rb->SetKinematic(true);
    alreadyHit = false;
    ShapeCollider(StrikerCollider::kPlacingScale, StrikerCollider::kPlacingOffsetX);
}

void StrikerCore::PlayPlaceSound(App& app) { PlaySound(app, "DiskPlace", kPlaceVolume); }

void StrikerCore::ShapeCollider(float scale, float offsetX) {
    if (GameObject* c = diskColider.Get()) StrikerCollider::Resize(*c, scale, offsetX);
}

void StrikerCore::Release(Vec3 force) {
    alreadyHit = true;
    Rigidbody* rb = StrikerBody();
    if (rb) rb->SetKinematic(false);
    ShapeCollider(StrikerCollider::kStrikingScale, StrikerCollider::kStrikingOffsetX);
    RaiseHitEvents();
    if (rb) rb->AddForce(force, ForceMode::Force);
}

void StrikerCore::SoundStruckContact(App& app, const Collision& collision) {
    if (!alreadyHit) return;
    auto sound = StruckSound(collision.tag, collision.relativeVelocity);
    if (!sound) return;
    OnStruckContact(collision.tag, *sound);
    PlaySound(app, sound->name, sound->volume);
}

std::optional<StrikerCore::ContactSound> StrikerCore::StruckSound(const std::string& tag, Vec3 relativeVelocity) {
    if (tag == Tags::Walls) return ContactSound{"DiskWall", relativeVelocity.Length() / kWallFullSpeed};
    if (tag == Tags::Pieces) return ContactSound{"DiskPiece", relativeVelocity.Length() / kPieceFullSpeed};
    if (tag == Tags::Holes) return ContactSound{"DiskFall", 1.0f};
    return std::nullopt;
}
