#pragma once
// The hand's pivot marker in a single-player match (see PivotGizmo).
#include "platform/core/Component.h"
#include "shot/PivotGizmo.h"

class SinPiviot : public Component, public PivotGizmo {};
