#pragma once
// The menu's choice of computer strength: one button per strength, the chosen one lit. A press
// stores the choice in the preferences for the next run; the next match plays at it.
#include <array>

#include "model/SoloChoices.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Button;

class StrengthPicker : public Component {
public:
    // Casual, Club, Expert, in that order.
    std::array<Handle<Button>, 3> buttons;

    void OnEnable() override { Show(); }
    void Choose(ComputerStrength strength);
    // Lights the button of the strength the next match will play at.
    void Show();
};
