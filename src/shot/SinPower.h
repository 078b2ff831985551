#pragma once
// The power meter of the human's turn in a single-player match (see PowerMeter). Its release
// always strikes from seat 0; the force goes out through EventLocalHit.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/PowerMeter.h"

class SinAnimationController;

class SinPower : public Component, public PowerMeter {
public:
    struct Statics {
        // The strike's force vector (before the striker's multiplier).
        ClassEvent<SinPower, Vec3> EventLocalHit;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // The hand's animation driver; set in the template.
    Handle<SinAnimationController> anime;

    void Update() override { ShowCharge(); }
    void DragEnd(Vec3 endPos) override;

protected:
    HandMotion* Anime() override;
};
