#pragma once
// The first-run name panel: its confirm button shows only while the typed name is acceptable, and
// confirming stores the name and marks the game as set up, so the menu stops asking.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiEvent.h"

class SetName : public Component {
public:
    Handle<InputField> nameInputField;
    Handle<Button> button;
    // Raised once the name has been stored (the panel's scene closes the panel on it).
    UiEvent<SetName> onNameStored;

    void Update() override;
    // A name that is not acceptable is refused, even when a click reaches the button in the same
    // frame as the keystroke that made the name too short.
    void SettingName();
};
