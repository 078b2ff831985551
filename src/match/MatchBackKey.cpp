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
    if (Button* open = openButton.Get(); open && !open->gameObject().ActiveInHierarchy()) return;
    if (GameObject* q = leaveQuestion.Get(); q && q->activeSelf()) {
        if (Button* stay = stayButton.Get()) stay->Press();
        return;
    }
    GameObject* panel = settingsPanel.Get();
    if (!panel) return;
    // Through the buttons' own events, so the panel opens with its slider brought up to date.
    Button* button = panel->activeSelf() ? closeButton.Get() : openButton.Get();
    if (button) button->Press();
}
