#pragma once
// The striker's transform. Besides streaming the striker like any body, it ends every networked
// strike on the host: 6 s after the host's own strike, or 1 s + 5 s after the first striker record
// of a client's strike, and not before every body on the board has rested for a second (at most
// 10 s later). Its replay holds the first record 1 s, then applies one per physics step.
#include <memory>
#include <optional>

#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Routine.h"
#include "sync/BodyNetworkTransform.h"
#include "sync/PositionPackages.h"

class DiskNetworkTransform : public BodyNetworkTransform {
public:
    using PositionPackage = DiskPositionPackage;
    static constexpr float kDefaultSendRate = 0.1f;
    static constexpr float kReplayHold = 1.0f;
    static constexpr float kStrikeLength = 6.0f;
    // The strike ends only once no body has moved for this long (more than a piece's batch
    // period, so the owner's last batch has come in), but at most this much later than due.
    static constexpr float kRestSeconds = 1.0f;
    static constexpr float kLongestOverrun = 10.0f;
    // A striker resting in a hole sits between these heights.
    static constexpr float kFallenLow = -0.53f;
    static constexpr float kFallenHigh = -0.03f;

    struct Statics {
        ClassEvent<DiskNetworkTransform> EventHitEnd;
        ClassEvent<DiskNetworkTransform> EventHitEndOnReda;
        ClassEvent<DiskNetworkTransform> DiskFall;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    bool onceTrigger = true;
    bool onceHit = false;
    bool executed = true;

    // Tells the watching clients that the strike is over, so they settle their bodies too.
    ClientRpc<> RpcStrikeEnd{this, "RpcStrikeEnd", &DiskNetworkTransform::StrikeEnded};

    DiskNetworkTransform();

    void Start() override;
    void FixedUpdate() override;
    // Host only: once every body has come to rest, settles every watched body, then raises the
    // strike's end; while one still moves, it looks again a little later.
    void DiskHitEnd();

protected:
    void SetHit() override;
    void OnSettle() override;

private:
    void UpdatePosition();
    Routine InetialLerp(Vec3 position);
    void ScheduleHitEnd(float seconds);
    void StrikeEnded();

    bool sampleNow_ = false;
    // When the strike's end first came due, while it waits for the bodies to rest.
    std::optional<float> endDueAt_;
    RoutineHandle lerp_;
};
