#pragma once
// Marks the hand's pivot for the scene's design view (a red wire sphere of this radius). It does
// nothing in play and the game draws no design view, so it is data only; the pivot marker of
// either mode stands on it.
#include "platform/core/Math.h"

class PivotGizmo {
public:
    float gizmozSize = 0.75f;
    Color gizmoColor = Color::Red();

    virtual ~PivotGizmo() = default;
};
