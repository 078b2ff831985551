#pragma once
// What buttons, sliders and text fields share: the interactable switch, the press state and the
// colour tint that shows both on a target graphic (multiplied into that graphic's colour when
// drawn, so a scene's colours are never overwritten by the state).
//
// A control that is not interactable still stops the finger; it only ignores it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerReceiver.h"

class Graphic;

class Selectable : public Component, public PointerReceiver {
public:
    bool interactable = true;
    // The graphic tinted by the state; the object's own graphic when unset.
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    void Awake() override;
    void OnDisable() override { pressed_ = false; }

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // A finger went down on it and has not been lifted.
    bool IsPressed() const { return pressed_ && IsInteractable(); }
    Color CurrentTint() const;
    Graphic* TargetGraphic() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

private:
    bool pressed_ = false;
};
