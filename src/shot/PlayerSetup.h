#pragma once
// The turn set-up of a networked hand assembly (see TurnCountdown). Every phone holds a copy of
// the turn's assembly, but the turn starts only on the phone that gains ownership of it: that
// phone switches on its controls, shows the aiming line in easy mode and counts 45 seconds. The
// camera coming up hides the line again. Running out raises OnTimerEnds there, which the striker
// reports to the host.
#include <vector>

#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/SyncVar.h"
#include "shot/TurnCountdown.h"

class PlayerSetup : public NetworkBehaviour, public TurnCountdown {
public:
    static constexpr float kTurnSeconds = 45.0f;
    // The entry of componentsToEnable that sits on the object carrying the interface canvas.
    static constexpr std::size_t kCanvasEntry = 5;

    struct Statics {
        // The countdown reached zero before a strike.
        ClassEvent<PlayerSetup> OnTimerEnds;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // The local player's components, switched on when the turn starts; the last entry's object
    // is activated rather than the component enabled. Set in the template.
    std::vector<Handle<Component>> componentsToEnable;
    // Set by the host before the spawn on a hand that only shows a player its seat while the
    // match loads: no turn starts on it, so nobody sees a clock or controls before their turn.
    SyncVar<bool> openingHand{this, false};
    // Set by the host before the spawn on a hand the computer plays for a player who left: the
    // host owns it, but its own player gets no controls or clock on it.
    bool playedByComputer = false;

    void Start() override;
    void OnStartAuthority() override;
    void OnDisable() override { subscriptions_.Clear(); }

    // Hides the aiming line.
    void OffTrajectory();
    // The match is over: the clock stops and goes with the controls, so nothing behind the end
    // card looks like a turn still running.
    void EndTurn();

protected:
    void RaiseTimerEnd() override { S(app()).OnTimerEnds.Raise(); }

private:
    void EnableComponents();

    SubscriptionSet subscriptions_;
    RoutineHandle countdown_;
};
