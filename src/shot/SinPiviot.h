#pragma once
// Marks the hand's pivot for the scene's design view (a red wire sphere); it does nothing in
// play, and the game draws no design view, so it is data only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class SinPiviot : public Component {
public:
    float gizmozSize = 0.75f;
    Color gizmoColor = Color::Red();
};
