#pragma once
// What a name field adds to its panel: the caret in the field as the panel opens (when asked),
// return confirming as the panel's button would, and a count of the characters left to type.
// A return on a name too short to take keeps the caret in the field, so typing goes on there, and
// the hint line says why nothing happened.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

class NameField : public Component {
public:
    Handle<InputField> field;
    // "5 / 16"; may be absent.
    Handle<Text> counter;
    // Says why a name is not taken while it is too short; may be absent.
    Handle<Text> hint;
    bool focusOnOpen = true;
    // Return was pressed in the field.
    UiEvent<NameField> onSubmit;

    void OnEnable() override;
    void Update() override;

private:
    bool listening_ = false;
};
