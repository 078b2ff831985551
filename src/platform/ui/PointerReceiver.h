#pragma once
// A component that takes the finger: the event system sends a press to the nearest object, from
// the graphic hit upwards, that carries an enabled receiver, and keeps sending that finger's drag
// and release there even when the finger has left it. A click follows the release when the
// finger is still over the same object.
#include "platform/ui/PointerEventData.h"

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};
