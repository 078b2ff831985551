#pragma once
// Hands a networked hand's aiming-line preview the turn's striker. The striker is a template of
// its own that the referee parents under the hand on every peer after both have spawned, so the
// hand's template cannot name it; this watches the hand's children until it is there.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class ShowTrajectory;

class TrajectoryStriker : public Component {
public:
    // Set in the template.
    Handle<ShowTrajectory> trajectory;

    void Update() override;
};
