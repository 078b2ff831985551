#include "sync/DiskNetworkTransform.h"

#include "platform/core/App.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

DiskNetworkTransform::DiskNetworkTransform()
    : BodyNetworkTransform(std::make_unique<PositionQueue<PositionPackage>>(), kDefaultSendRate) {}

void DiskNetworkTransform::Start() {
    BodyNetworkTransform::Start();
    onceHit = false;
    // Each turn's striker is new on every peer, and comes before the turn's records.
    StrikeReplay::Of(app()).Begin(*this);
}

void DiskNetworkTransform::SetHit() {
    onceHit = true;
    BeginSampling();
}

void DiskNetworkTransform::FixedUpdate() {
    StepStrike(onceHit);
    if (isServer() && !ended_ && Heard().count > 0) CheckStrikeEnd();
}

void DiskNetworkTransform::OnReplayStarts() {
    // Under the hand, the hand's records, which a watcher applies every frame, would move it too.
    if (transform().parent()) transform().SetParent(nullptr, true);
}

void DiskNetworkTransform::CheckStrikeEnd() {
    App& a = app();
    const float now = a.time.time;
    if (!heardAt_) heardAt_ = now;
    std::vector<const StrikeTrack*> tracks;
    float lastArrival = *heardAt_;
    BodyNetworkTransform::ForEach(a, [&](BodyNetworkTransform* body) {
        if (body->Heard().count == 0) return;
        tracks.push_back(&body->Heard());
        lastArrival = std::max(lastArrival, body->LastArrival().value_or(lastArrival));
    });
    if (StrikeReplay::RestedBy(tracks, StrikeReplay::Held(Heard().count))) {
        DiskHitEnd();
        return;
    }
    const bool silent = now - lastArrival >= kSilence;
    if (!silent && now - *heardAt_ < kLongestStrike) return;
    Log::Warn("The striking peer's records {}; the strike ends with {} steps of the striker",
              silent ? "stopped coming" : "never showed the board at rest", Heard().count);
    DiskHitEnd();
}

void DiskNetworkTransform::DiskHitEnd() {
    if (!isServer()) {
        Log::Warn("DiskHitEnd called where no server is active");
        return;
    }
    if (ended_) return;
    ended_ = true;
    App& a = app();
    SettleAll(a);
    RpcStrikeEnd();
    const float y = transform().position().y;
    Statics& s = S(a);
    if (y >= kFallenLow && y < kFallenHigh) s.DiskFall.Raise();
    s.EventHitEndOnReda.Raise();
    s.EventHitEnd.Raise();
}

void DiskNetworkTransform::StrikeEnded() {
    // The host settled before it raised the strike's end; its own client hears this afterwards.
    if (isServer()) return;
    SettleAll(app());
}
