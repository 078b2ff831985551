#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

void Selectable::Awake() { RectTransform::On(gameObject()); }

Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }
