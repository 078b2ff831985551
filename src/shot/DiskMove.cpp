#include "shot/DiskMove.h"

#include "model/MatchModel.h"
#include "platform/physics/Rigidbody.h"
#include "model/SoundPlayer.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "shot/PlayerSetup.h"
#include "shot/Power.h"

void DiskMove::Awake() { All(app()).Add(*this); }

void DiskMove::Start() {
    if (!disk) Log::Error("The striker '{}' has no rigid body; it cannot strike", gameObject().name);
    PrepareForPlacing();
}

void DiskMove::OnStartAuthority() { PrepareForPlacing(); }

void DiskMove::OnEnable() {
    PlayPlaceSound(app());
    SetColour(Color::White());
    if (!subscriptions_.Empty()) return;
    // Every phone hears its own power meter's release; only the owner's copy acts on it.
    subscriptions_ += Power::S(app()).EventLocalHit.Subscribe([this](Vec3 power) {
        if (isOwned()) LocalHit(app(), power);
    });
    subscriptions_ += PlayerSetup::S(app()).OnTimerEnds.Subscribe([this] {
        if (isOwned()) TimeEnds();
    });
}

void DiskMove::OnDestroy() {
    subscriptions_.Clear();
    SetColour(Color::White());
}

void DiskMove::RaiseHitEvents() {
    S(app()).OnHitReda.Raise();
    S(app()).OnHit.Raise();
}

void DiskMove::TimerEndsOnServer() {
    Log::Info("The striking player's countdown ran out before a strike; the turn passes");
    S(app()).OnTimeEnds.Raise();
}

void DiskMove::OnStruckContact(const std::string& tag, const ContactSound& sound) {
    if (tag == Tags::Holes) {
        S(app()).OnDiskFall.Raise();
        return;
    }
    S(app()).OnContactVolume.Raise(sound.volume);
}

void DiskMove::OnCollisionEnter(const Collision& collision) {
    if (!isOwned()) {
        SoundOthersContact(collision);
        return;
    }
    TrackOverlap(collision.tag, true);
    SoundStruckContact(app(), collision);
}

void DiskMove::SoundOthersContact(const Collision& collision) {
    if (collision.tag == Tags::Holes) {
        PlaySound(app(), "DiskFall", 1.0f);
        return;
    }
    if (collision.tag != Tags::Walls) return;
    const Statics& s = S(app());
    const auto own = StruckSound(collision.tag, collision.relativeVelocity);
    PlaySound(app(), "DiskWall", s.relayedVolume ? s.relayedVolume() : own->volume);
}

void DiskMove::OnCollisionStay(const Collision& collision) {
    if (isOwned()) TrackOverlap(collision.tag, true);
}

void DiskMove::OnCollisionExit(const Collision& collision) {
    if (isOwned()) TrackOverlap(collision.tag, false);
}
