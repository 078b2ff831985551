#include "frontend/StrengthPicker.h"

#include "frontend/MenuStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

void StrengthPicker::Choose(ComputerStrength strength) {
    SoloChoices::SetStrength(app(), strength);
    Show();
}

void StrengthPicker::Show() {
    const auto chosen = static_cast<std::size_t>(SoloChoices::Of(app()).strength);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Button* b = buttons[i].Get();
        if (!b) continue;
        if (Graphic* face = b->TargetGraphic()) face->color = i == chosen ? MenuStyle::kBrass : MenuStyle::kCreamDark;
    }
}
