/*
 * Hides the hint line while an overlay panel of the menu is active, and shows it otherwise.
 */
#include "frontend/QuitHint.h"

#include <algorithm>

#include "frontend/MainMenu.h"
#include "platform/core/GameObject.h"

void QuitHint::Update() {
    GameObject* line = hint.Get();
    const MainMenu* m = menu.Get();
    if (!line || !m) return;
    const bool covered = std::any_of(m->overlays.begin(), m->overlays.end(), [](const MainMenu::Overlay& o) {
        const GameObject* panel = o.panel.Get();
        return panel && panel->ActiveInHierarchy();
    });
    // Equal states mean the line is out of step.
    if (line->activeSelf() == covered) line->SetActive(!covered);
}
