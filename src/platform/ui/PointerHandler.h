#pragma once
// Pointer events of a UI object as events a scene binds callbacks to: the on-screen controls of
// the shot (the left control, the striker control, the power bar) are plain images with one.
#include "platform/core/Component.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/UiEvent.h"

class PointerHandler : public Component, public PointerReceiver {
public:
    UiEvent<PointerHandler, const PointerEventData&> onPointerDown;
    UiEvent<PointerHandler, const PointerEventData&> onPointerUp;
    UiEvent<PointerHandler, const PointerEventData&> onDrag;
    UiEvent<PointerHandler, const PointerEventData&> onPointerClick;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Raise(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Raise(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Raise(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Raise(e); }
};
