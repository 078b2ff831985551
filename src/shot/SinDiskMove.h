#pragma once
// The human's striker in a single-player match.
// Only its class-wide events are declared so far; the component's behaviour (the strike, the
// striker's fall, the refused late strike) is added with it, and its further events with that.
#include "platform/core/App.h"
#include "platform/core/Component.h"

class SinDiskMove : public Component {
public:
    struct Statics {
        // At the strike, first: the queen is released.
        Event<> OnHitReda;
        // At the strike, second: the pieces, the hand and the turn timer react.
        Event<> OnHit;
        // The countdown expired before a strike.
        Event<> OnTimerEnds;
        // The struck striker touched a hole.
        Event<> OnDiskFall;
    };
    static Statics& S() { return AppStatics<Statics>(); }
};
