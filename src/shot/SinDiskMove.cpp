#include "shot/SinDiskMove.h"

#include "frontend/AudioManeger.h"
#include "match/MatchModel.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "shot/SinPlayerSetup.h"
#include "shot/SinPower.h"

void SinDiskMove::OnEnable() {
    disk = gameObject().GetComponent<Rigidbody>();
    if (!disk) Log::Error("The striker '{}' has no rigid body; it cannot strike", gameObject().name);
    PrepareForPlacing();
    PlaySound("DiskPlace", kPlaceVolume);
    SetColour(Color::White());
    if (!subscriptions_.Empty()) return;
    subscriptions_ += SinPower::S().EventLocalHit.Subscribe([this](Vec3 power) { LocalHit(power); });
    subscriptions_ += SinPlayerSetup::S().OnTimeEnds.Subscribe([this] { TimeEnds(); });
}

void SinDiskMove::OnDestroy() {
    subscriptions_.Clear();
    SetColour(Color::White());
}

void SinDiskMove::RaiseHitEvents() {
    S().OnHitReda.Raise();
    S().OnHit.Raise();
}

void SinDiskMove::ReportTimerEnd() { S().OnTimerEnds.Raise(); }

void SinDiskMove::OnCollisionEnter(const Collision& collision) {
    TrackOverlap(collision.tag, true);
    if (!alreadyHit) return;
    auto sound = StruckSound(collision.tag, collision.relativeVelocity);
    if (!sound) return;
    if (collision.tag == Tags::Holes) S().OnDiskFall.Raise();
    PlaySound(sound->name, sound->volume);
}

void SinDiskMove::OnCollisionStay(const Collision& collision) { TrackOverlap(collision.tag, true); }

void SinDiskMove::OnCollisionExit(const Collision& collision) { TrackOverlap(collision.tag, false); }
