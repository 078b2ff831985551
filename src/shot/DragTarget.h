#pragma once
// Something a power drag is handed to, phase by phase, with the finger's point in world units
// (the router scales the screen point by the window's height, see TouchRouter): the power meter
// and the power control of either mode.
#include "platform/core/Math.h"

class DragTarget {
public:
    virtual ~DragTarget() = default;
    virtual void DragStart(Vec3 startPos) = 0;
    virtual void Draging(Vec3 dragPos) = 0;
    virtual void DragEnd(Vec3 endPos) = 0;
};
