#pragma once
// A push button: onClick when a finger that went down on it is lifted over it, if interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) onClick.Raise();
    }
};
