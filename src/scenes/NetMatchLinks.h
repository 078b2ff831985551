#pragma once
// What the networked match's pieces, striker and countdown report, carried to the referee and the
// volume relay on the same object's peer. The reporting classes sit in folders below the
// referee's and cannot name it, so the referee's template adds this beside it.
//
// On the host: a piece pocketed, displaced or still in play goes to PieceFall, ReplacePiece or
// TurnEnds; the striker seen in a hole at the strike's end to OnDiskFall; the strike's end to
// HitEndTimeOut; the striking phone's countdown running out (relayed by the striker) to TimeOut.
// These only fire on the host, and the referee refuses them elsewhere.
// On every peer: the owning phone's struck-contact volumes go to the current volume relay, and
// the other phones' striker copies play wall contacts at the volumes that relay received.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Event.h"

class NetRefereeCore;

class NetMatchLinks : public Component {
public:
    // Set in the template.
    Handle<NetRefereeCore> referee;

    void OnEnable() override;
    void OnDisable() override;

private:
    SubscriptionSet subscriptions_;
};
