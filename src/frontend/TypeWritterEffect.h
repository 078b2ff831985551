#pragma once
// Types a short prompt into the text element on its object, one character every 0.1 s. The whole
// prompt is never shown: the last step shows all but its final character, which is why the
// default ends in a blank.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

class TypeWritterEffect : public Component {
public:
    std::string text = "Enter Room ID ";
    std::string currentText;
    Handle<Text> textField;

    static constexpr float kStepSeconds = 0.1f;

    void OnEnable() override;
    // Starts another typing routine; two running together both write to the text element.
    void StartAnime();

private:
    Routine Typing();
};
