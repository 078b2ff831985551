#include "shot/SinDiskMove.h"

#include "model/SoundPlayer.h"
#include "model/MatchModel.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "shot/SinPlayerSetup.h"
#include "shot/SinPower.h"

void SinDiskMove::OnEnable() {
    disk = gameObject().GetComponent<Rigidbody>();
    if (!disk) Log::Error("The striker '{}' has no rigid body; it cannot strike", gameObject().name);
    PrepareForPlacing();
    PlayPlaceSound(app());
    SetColour(Color::White());
    if (!subscriptions_.Empty()) return;
    subscriptions_ += SinPower::S(app()).EventLocalHit.Subscribe([this](Vec3 power) { LocalHit(app(), power); });
    subscriptions_ += SinPlayerSetup::S(app()).OnTimeEnds.Subscribe([this] { TimeEnds(); });
}

void SinDiskMove::OnDestroy() {
    subscriptions_.Clear();
    SetColour(Color::White());
}

void SinDiskMove::RaiseHitEvents() {
    S(app()).OnHitReda.Raise();
    S(app()).OnHit.Raise();
}

void SinDiskMove::ReportTimerEnd() { S(app()).OnTimerEnds.Raise(); }

void SinDiskMove::OnCollisionEnter(const Collision& collision) {
    TrackOverlap(collision.tag, true);
    SoundStruckContact(app(), collision);
}

void SinDiskMove::OnStruckContact(const std::string& tag, const ContactSound& /*sound*/) {
    if (tag == Tags::Holes) S(app()).OnDiskFall.Raise();
}

void SinDiskMove::OnCollisionStay(const Collision& collision) { TrackOverlap(collision.tag, true); }

void SinDiskMove::OnCollisionExit(const Collision& collision) { TrackOverlap(collision.tag, false); }
