#pragma once
// The power meter of a networked hand assembly (see PowerMeter). Its release strikes from the
// seat the assembly faces: the force is turned by the seat yaw read at start. A release counts
// only while this phone's networking client runs; without it the release is ignored entirely
// (no animation, no event, no reset), since there is no match to strike in.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Handle.h"
#include "platform/net/NetworkBehaviour.h"
#include "shot/PowerMeter.h"

class AnimationController;

class Power : public NetworkBehaviour, public PowerMeter {
public:
    struct Statics {
        // The strike's force vector, turned to the seat (before the striker's multiplier).
        ClassEvent<Power, Vec3> EventLocalHit;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // The hand's animation driver; set in the template.
    Handle<AnimationController> anime;
    // The seat yaw: this object's world yaw at start, degrees.
    float initialAngle = 0;

    void Start() override;
    void Update() override { ShowCharge(); }
    void DragEnd(Vec3 endPos) override;

protected:
    HandMotion* Anime() override;
};
