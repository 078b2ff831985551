#pragma once
// The striker's transform, the strike's clock (see StrikeReplay). Besides streaming the striker
// like any body, it ends every networked strike on the host: as soon as the host holds the
// striker's record of the step at which every body had rested half a second, or, should those
// records stop coming, once none has come for kSilence or the strike has lasted kLongestStrike
// since its first record.
// On a watching peer the striker leaves the hand when its playback begins, so that the hand's own
// records no longer carry it.
#include <memory>
#include <optional>

#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "sync/BodyNetworkTransform.h"
#include "sync/PositionPackages.h"

class DiskNetworkTransform : public BodyNetworkTransform {
public:
    using PositionPackage = DiskPositionPackage;
    static constexpr float kDefaultSendRate = 0.1f;
    static constexpr float kSilence = 5.0f;
    static constexpr float kLongestStrike = 60.0f;
    // A striker resting in a hole sits between these heights.
    static constexpr float kFallenLow = -0.53f;
    static constexpr float kFallenHigh = -0.03f;

    struct Statics {
        ClassEvent<DiskNetworkTransform> EventHitEnd;
        ClassEvent<DiskNetworkTransform> EventHitEndOnReda;
        ClassEvent<DiskNetworkTransform> DiskFall;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    bool onceHit = false;

    // Tells the watching clients that the strike is over, so they settle their bodies too.
    ClientRpc<> RpcStrikeEnd{this, "RpcStrikeEnd", &DiskNetworkTransform::StrikeEnded};

    DiskNetworkTransform();

    void Start() override;
    void FixedUpdate() override;
    // Host only: settles every watched body, then raises the strike's end. Once per striker.
    void DiskHitEnd();

    bool Sampling() const override { return onceHit; }
    bool IsClock() const override { return true; }

protected:
    void SetHit() override;
    void OnReplayStarts() override;

private:
    // Host only: ends the strike once its bodies rest in the records held, or they stopped coming.
    void CheckStrikeEnd();
    void StrikeEnded();

    bool ended_ = false;
    // When the host first heard of this strike.
    std::optional<float> heardAt_;
};
