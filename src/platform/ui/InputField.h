#pragma once
// A one-line text input. A click focuses it; while focused it takes the frame's typed text from
// Input (UTF-8, '\b' erasing the last character, '\n' ending the edit). The edit ends with
// onEndEdit on return or when a finger goes down anywhere else; the caret stays at the end.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiEvent.h"

class InputField : public Selectable {
public:
    // Characters (not bytes) kept at most; 0 means no limit.
    int characterLimit = 0;
    std::string placeholder;
    float fontSize = 14;  // canvas units
    Color textColor{0.196f, 0.196f, 0.196f, 1};
    Color placeholderColor{0.196f, 0.196f, 0.196f, 0.5f};
    TextAnchor alignment = TextAnchor::MiddleLeft;
    // Secrets (passwords, tokens): drawn as one mask character per character, never as typed.
    bool masked = false;
    UiEvent<InputField, const std::string&> onValueChanged;
    UiEvent<InputField, const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // What the field shows of its text: the text, or one mask character per character of it.
    std::string DisplayText() const;
    // Cut to characterLimit; raises onValueChanged when the text changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool isFocused() const;
    void ActivateInputField();
    // Ends the edit (onEndEdit) when focused.
    void DeactivateInputField();

    // Applies one frame of typed text; the event system calls it on the focused field.
    void ProcessTyped(const std::string& typed);

    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override;

    static int CountCharacters(const std::string& utf8);
    static constexpr char kMaskCharacter = '*';

private:
    std::string Limit(const std::string& s) const;
    void Change(std::string next, bool notify);

    std::string text_;
};
