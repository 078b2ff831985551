#pragma once
// A push button: onClick when a finger that went down on it is lifted over it, if interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Button : public Selectable {
public:
    UiEvent<Button> onClick;

    void OnPointerClick(const PointerEventData&) override { Press(); }
    // A click that comes from elsewhere than a finger (a key standing in for the button): the
    // same as a tap, so a button that is not interactable ignores it too.
    void Press() {
        if (IsInteractable()) onClick.Raise();
    }
};
