#pragma once
// The human's turn set-up in a single-player match (see TurnCountdown): the turn starts when the
// turn object is created (this component enabled) and lasts 25 seconds; at a practice table it has
// no end.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/TurnCountdown.h"

class SinPlayerSetup : public Component, public TurnCountdown {
public:
    static constexpr float kTurnSeconds = 25.0f;

    struct Statics {
        // The countdown reached zero before a strike.
        ClassEvent<SinPlayerSetup> OnTimeEnds;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // The interface canvas the safe-area panel is fitted in; set in the template.
    Handle<Canvas> canvas;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override { onHit_.Reset(); }

protected:
    void RaiseTimerEnd() override { S(app()).OnTimeEnds.Raise(); }

private:
    Subscription onHit_;
    RoutineHandle countdown_;
};
