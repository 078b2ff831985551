#include "match/MatchBackKey.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

void MatchBackKey::Update() {
    if (!Input::Of(app()).BackKeyDown()) return;
    if (GameObject* end = endDialog.Get(); end && end->activeSelf()) {
        if (Button* b = endButton.Get()) b->Press();
        return;
    }
    if (GameObject* confirm = confirmPanel.Get(); confirm && confirm->ActiveInHierarchy()) {
        if (Button* b = stayButton.Get()) b->Press();
        return;
    }
    GameObject* panel = settingsPanel.Get();
    if (!panel) return;
    // Through the buttons' own events, so the panel opens with its slider brought up to date.
    Button* button = panel->activeSelf() ? closeButton.Get() : openButton.Get();
    if (button) button->Press();
}
