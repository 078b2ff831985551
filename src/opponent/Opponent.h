#pragma once
// The computer's striker in a single-player match.
// Only its class-wide events are declared so far; the component's behaviour (placing the striker
// and striking for the computer) is added with it.
#include "platform/core/App.h"
#include "platform/core/Component.h"

class Opponent : public Component {
public:
    struct Statics {
        // At the strike, first: the queen is released.
        Event<> OnHitReda;
        // At the strike, second: the pieces are released.
        Event<> OnHit;
        // The struck striker fell into a hole.
        Event<> OnDiskFall;
    };
    static Statics& S() { return AppStatics<Statics>(); }
};
