#pragma once
// The striker of a networked hand assembly (see HandStrikerCore). Every phone holds a copy, but
// only the owning phone's copy strikes, tracks its overlap with the pieces and sounds its struck
// contacts: a release, or a countdown running out, on a phone that does not own the striker
// leaves that phone's copy where the position relay puts it. The owner's countdown running out
// goes to the host as CmdTimerEnds, where the match controller hears it as OnTimeEnds.
//
// On the other phones the striker is heard against walls, at the volume the owner relayed, and
// against holes; its contacts with pieces stay silent there.
#include <functional>

#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Event.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/RemoteCall.h"
#include "shot/HandStrikerCore.h"

class DiskMove : public NetworkBehaviour, public HandStrikerCore {
public:
    struct Statics {
        // At the strike, on the owning phone, first: the queen's side of the strike.
        ClassEvent<DiskMove> OnHitReda;
        // At the strike, on the owning phone, second: the hand, the countdown and the body
        // transforms react.
        ClassEvent<DiskMove> OnHit;
        // The struck striker touched a hole, on the owning phone. The match judges the striker's
        // fall by its height when the strike is over; this only tells what was seen.
        ClassEvent<DiskMove> OnDiskFall;
        // On the server: the owning phone's countdown expired before a strike.
        ClassEvent<DiskMove> OnTimeEnds;
        // On the owning phone: the volume of a struck contact with a wall or a piece, for the
        // volume relay to pass to the other phones.
        ClassEvent<DiskMove, float> OnContactVolume;
        // The volume relay's last received volume, which the other phones play wall contacts
        // at; set by the relay. Without one they play the contact's own volume.
        std::function<float()> relayedVolume;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    Command<> CmdTimerEnds{this, "CmdTimerEnds", &DiskMove::TimerEndsOnServer};

    // Every striker of the App, as a scan for them would find them (see ComponentList).
    static ComponentList<DiskMove>& All(App& app) { return ComponentList<DiskMove>::Of(app); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnStartAuthority() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

protected:
    void RaiseHitEvents() override;
    void ReportTimerEnd() override { CmdTimerEnds(); }
    void OnStruckContact(const std::string& tag, const ContactSound& sound) override;

private:
    void TimerEndsOnServer();
    // A contact on a phone that does not own the striker.
    void SoundOthersContact(const Collision& collision);

    // From the first enable until destroyed, as for the single-player striker.
    SubscriptionSet subscriptions_;
};
