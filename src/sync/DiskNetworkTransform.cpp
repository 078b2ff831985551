#include "sync/DiskNetworkTransform.h"

#include "platform/core/App.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

DiskNetworkTransform::DiskNetworkTransform()
    : BodyNetworkTransform(std::make_unique<PositionQueue<PositionPackage>>(), kDefaultSendRate) {}

void DiskNetworkTransform::Start() {
    BodyNetworkTransform::Start();
    onceTrigger = true;
    onceHit = false;
    executed = true;
}

void DiskNetworkTransform::SetHit() {
    onceHit = true;
    sampleNow_ = true;
}

void DiskNetworkTransform::FixedUpdate() {
    if (onceHit) {
        // The first sample of a strike goes out even if the striker never moved: the host starts
        // its strike-end timer on the first striker record it hears of.
        SendPosition(std::exchange(sampleNow_, false));
        if (onceTrigger) {
            onceTrigger = false;
            if (isServer()) ScheduleHitEnd(kStrikeLength);
        }
    }
    if (executed) UpdatePosition();
    TickQueue();
}

void DiskNetworkTransform::UpdatePosition() {
    if (isOwned()) return;
    const std::optional<Vec3> next = TakeNextReceived();
    if (!next) return;
    if (onceTrigger) {
        onceTrigger = false;
        executed = false;
        lerp_ = StartCoroutine(InetialLerp(*next));
    } else {
        SetBodyPosition(*next);
    }
}

Routine DiskNetworkTransform::InetialLerp(Vec3 position) {
    co_await WaitSeconds(kReplayHold);
    SetBodyPosition(position);
    if (isServer()) ScheduleHitEnd(kStrikeLength - kReplayHold);
    executed = true;
}

void DiskNetworkTransform::ScheduleHitEnd(float seconds) { Invoke([this] { DiskHitEnd(); }, seconds, "DiskHitEnd"); }

void DiskNetworkTransform::OnSettle() {
    // A hold still running keeps its one record; the settled position supersedes it. On the host
    // the strike-end timer was started with the hold's first record, so nothing is lost.
    if (!executed) {
        StopCoroutine(lerp_);
        executed = true;
    }
}

void DiskNetworkTransform::DiskHitEnd() {
    if (!isServer()) {
        Log::Warn("DiskHitEnd called where no server is active");
        return;
    }
    App& a = app();
    // A piece still rolling when the strike is due would be judged where it passed, and the owner's
    // later records would put it elsewhere on the watching peers: wait for the board to rest.
    const float now = a.time.time;
    if (!endDueAt_) endDueAt_ = now;
    const float rested = now - LastMotionAnywhere(a);
    const bool overrun = now - *endDueAt_ >= kLongestOverrun;
    if (rested < kRestSeconds && !overrun) {
        ScheduleHitEnd(kRestSeconds - rested);
        return;
    }
    if (overrun) {
        for (BodyNetworkTransform* body : a.FindObjectsOfType<BodyNetworkTransform>())
            if (now - body->LastMotionAt() < kRestSeconds)
                Log::Warn("The board never came to rest ({} still moves at {:.3f}, {:.3f}, {:.3f}); the strike ends anyway",
                          body->Describe(), body->transform().position().x, body->transform().position().y,
                          body->transform().position().z);
    }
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
