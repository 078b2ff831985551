#pragma once
// The striker's transform. Besides streaming the striker like any body, it ends every networked
// strike on the host: 6 s after the host's own strike, or 1 s + 5 s after the first striker record
// of a client's strike. Its replay holds the first record 1 s, then applies one per physics step.
#include <memory>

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
    // Host only: settles every watched body, then raises the strike's end.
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
    RoutineHandle lerp_;
};
