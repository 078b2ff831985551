#pragma once
// The human's striker in a single-player match (see HandStrikerCore): strikes on SinPower's release,
// gives up the turn on SinPlayerSetup's expiry, and reports its own fall into a hole.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "shot/HandStrikerCore.h"

class SinDiskMove : public Component, public HandStrikerCore {
public:
    struct Statics {
        // At the strike, first: the queen is released.
        ClassEvent<SinDiskMove> OnHitReda;
        // At the strike, second: the pieces, the hand and the turn timer react.
        ClassEvent<SinDiskMove> OnHit;
        // The countdown expired before a strike.
        ClassEvent<SinDiskMove> OnTimerEnds;
        // The struck striker touched a hole.
        ClassEvent<SinDiskMove> OnDiskFall;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    void OnEnable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

protected:
    void RaiseHitEvents() override;
    void ReportTimerEnd() override;
    void OnStruckContact(const std::string& tag, const ContactSound& sound) override;

private:
    // From the first enable until destroyed, not per enable: a striker briefly switched off
    // between turns must still hear the release.
    SubscriptionSet subscriptions_;
};
