#pragma once
// The hand's pivot marker of a networked hand assembly (see PivotGizmo). It has nothing to share
// with the other phones, so it is a plain component.
#include "platform/core/Component.h"
#include "shot/PivotGizmo.h"

class Piviot : public Component, public PivotGizmo {};
